#include "main/storage/block_copy.h"

namespace kl {

void copyInBlocks(File& from, File& to) {
  uint64_t size = from.size();
  for (uint64_t pos = 0; pos < size; pos += kCopyBlockSize) to.writeAt(pos, from.readAt(pos, kCopyBlockSize));
}

void shiftTowardsEnd(File& file, uint64_t start, uint64_t end, uint64_t distance) {
  while (end > start) {
    uint64_t blockStart = end - start > kCopyBlockSize ? end - kCopyBlockSize : start;
    file.writeAt(blockStart + distance, file.readAt(blockStart, static_cast<size_t>(end - blockStart)));
    end = blockStart;
  }
}

}  // namespace kl
