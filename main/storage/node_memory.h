#pragma once
// Memory for the nodes that open index files keep, in blocks of one size carved out of
// large pages (platform/large_pages.h): a walk over the nodes of a big index touches them
// in key order, which is no order in memory, and large pages spare it most misses of the
// processor's address cache. A file hands its blocks back when it closes, and the next
// file takes them, so that a batch after a batch finds its memory ready rather than
// asking the system for fresh pages. A piece of large pages goes back to the system once
// all its blocks are back and more than a set number of bytes wait.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kl {

class NodeMemory {
 public:
  static constexpr size_t kBlockBytes = 64 * 1024;

  // blockBytes: the size of every block, at least kBlockBytes.
  explicit NodeMemory(size_t keepBytes, size_t blockBytes = kBlockBytes);
  ~NodeMemory();
  NodeMemory(const NodeMemory&) = delete;
  NodeMemory& operator=(const NodeMemory&) = delete;

  size_t blockBytes() const { return blockBytes_; }
  // A block, its contents undefined.
  char* take();
  // A block take() gave; nothing for null.
  void give(char* block);

 private:
  struct Piece {
    char* memory;
    uint32_t free;  // a bit per block: it waits to be taken
  };
  void release(size_t piece);
  uint32_t allFree() const { return blocksPerPiece_ >= 32 ? ~uint32_t(0) : (uint32_t(1) << blocksPerPiece_) - 1; }

  size_t blockBytes_;
  size_t blocksPerPiece_;  // 1 to 32
  size_t pieceBytes_;
  size_t keep_;  // blocks
  size_t waiting_ = 0;
  std::vector<Piece> pieces_;
};

}  // namespace kl
