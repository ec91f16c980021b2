/*
 * Hands out blocks of one size from pieces of large pages, with a bit mask in each piece for the
 * blocks that wait. take() uses the first piece with a set bit and adds a piece when there is
 * none; give() finds the piece by address and sets the bit again. waiting_ is the number of set
 * bits over all pieces, so whatever changes a mask or drops a piece must change it too.
 */
#include "main/storage/node_memory.h"

#include <algorithm>
#include <bit>

#include "platform/large_pages.h"

#if defined(__SANITIZE_ADDRESS__)
#define KL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KL_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef KL_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#define KL_NODE_MEMORY_WAITS(at, n) ASAN_POISON_MEMORY_REGION(at, n)
#define KL_NODE_MEMORY_TAKEN(at, n) ASAN_UNPOISON_MEMORY_REGION(at, n)
#else
#define KL_NODE_MEMORY_WAITS(at, n) ((void)(at), (void)(n))
#define KL_NODE_MEMORY_TAKEN(at, n) ((void)(at), (void)(n))
#endif

namespace kl {

// Under the address sanitizer a block that waits may not be touched: a pointer kept into
// memory given back, or a read past the end of a block into one that waits, is reported.

NodeMemory::NodeMemory(size_t keepBytes, size_t blockBytes)
    : blockBytes_(std::max(blockBytes, kBlockBytes)),
      blocksPerPiece_(std::max<size_t>(1, kLargePageBytes / blockBytes_)),
      pieceBytes_(blocksPerPiece_ * blockBytes_),
      keep_(keepBytes / blockBytes_) {}

NodeMemory::~NodeMemory() {
  // From the back, because release() erases the piece and would move later ones down.
  for (size_t i = pieces_.size(); i-- > 0;) release(i);
}

char* NodeMemory::take() {
  auto withRoom = std::find_if(pieces_.begin(), pieces_.end(), [](const Piece& p) { return p.free != 0; });
  if (withRoom == pieces_.end()) {
    pieces_.push_back({takeLargePages(pieceBytes_), allFree()});
    KL_NODE_MEMORY_WAITS(pieces_.back().memory, pieceBytes_);
    waiting_ += blocksPerPiece_;
    withRoom = pieces_.end() - 1;
  }
  // The lowest set bit names the block, and the next step clears just that bit: a mask of binary
  // 1100 gives block 2 and leaves 1000.
  int block = std::countr_zero(withRoom->free);
  withRoom->free &= withRoom->free - 1;
  --waiting_;
  char* taken = withRoom->memory + static_cast<size_t>(block) * blockBytes_;
  KL_NODE_MEMORY_TAKEN(taken, blockBytes_);
  return taken;
}

void NodeMemory::give(char* block) {
  if (!block) return;
  auto at = reinterpret_cast<uintptr_t>(block);
  auto home = std::find_if(pieces_.begin(), pieces_.end(), [&](const Piece& p) {
    auto start = reinterpret_cast<uintptr_t>(p.memory);
    return at >= start && at < start + pieceBytes_;
  });
  if (home == pieces_.end()) return;  // not one of ours
  home->free |= uint32_t(1) << ((at - reinterpret_cast<uintptr_t>(home->memory)) / blockBytes_);
  ++waiting_;
  KL_NODE_MEMORY_WAITS(block, blockBytes_);
  // The mask must be full, since one block still in use keeps the whole piece.
  if (home->free == allFree() && waiting_ > keep_) release(static_cast<size_t>(home - pieces_.begin()));
}

void NodeMemory::release(size_t piece) {
  // The sanitizer's marks come off first, or whoever gets these addresses next would be reported
  // for touching them.
  KL_NODE_MEMORY_TAKEN(pieces_[piece].memory, pieceBytes_);
  giveLargePages(pieces_[piece].memory, pieceBytes_);
  waiting_ -= blocksPerPiece_;
  pieces_.erase(pieces_.begin() + static_cast<ptrdiff_t>(piece));
}

}  // namespace kl
