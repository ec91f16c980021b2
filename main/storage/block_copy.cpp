/*
 * Copies and moves file contents through one block in memory at a time, so large files need no
 * large buffer.
 */
#include "main/storage/block_copy.h"

#include <algorithm>
#include <string>

namespace kl {

void copyInBlocks(File& from, File& to) {
  uint64_t size = from.size();
  for (uint64_t pos = 0; pos < size; pos += kCopyBlockSize) to.writeAt(pos, from.readAt(pos, kCopyBlockSize));
}

uint64_t copyRange(File& from, uint64_t fromPos, File& to, uint64_t toPos, uint64_t count) {
  uint64_t done = 0;
  while (done < count) {
    std::string block = from.readAt(fromPos + done, static_cast<size_t>(std::min(kCopyBlockSize, count - done)));
    // An empty read means the source has ended. Without this exit done would stop growing and the
    // loop would not end.
    if (block.empty()) break;
    to.writeAt(toPos + done, block);
    done += block.size();
  }
  return done;
}

void shiftTowardsEnd(File& file, uint64_t start, uint64_t end, uint64_t distance) {
  while (end > start) {
    // With start 0 and end 25000 the blocks begin at 14760, 4520 and 0, the last one being the
    // short one.
    uint64_t blockStart = end - start > kCopyBlockSize ? end - kCopyBlockSize : start;
    file.writeAt(blockStart + distance, file.readAt(blockStart, static_cast<size_t>(end - blockStart)));
    end = blockStart;
  }
}

}  // namespace kl
