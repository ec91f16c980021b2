#pragma once
// Memory for the nodes that open index files keep, in blocks of one size. A file hands its
// blocks back when it closes, and the next file takes them, so that a batch after a batch
// finds its memory ready rather than asking the system for fresh pages (which costs a page
// fault for every 4 KB the first time it is touched). At most a set number of bytes wait.
#include <cstddef>
#include <memory>
#include <vector>

namespace kl {

class NodeMemory {
 public:
  static constexpr size_t kBlockBytes = 64 * 1024;

  explicit NodeMemory(size_t keepBytes) : keep_(keepBytes / kBlockBytes) {}
  NodeMemory(const NodeMemory&) = delete;
  NodeMemory& operator=(const NodeMemory&) = delete;

  // kBlockBytes of memory, its contents undefined.
  std::unique_ptr<char[]> take();
  void give(std::unique_ptr<char[]> block);

 private:
  std::vector<std::unique_ptr<char[]>> spare_;
  size_t keep_;  // blocks
};

}  // namespace kl
