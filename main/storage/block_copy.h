#pragma once
// Copying and shifting file contents in the 10,240-byte blocks that directory inserts and
// file copies use.
#include <cstdint>

#include "platform/file_system.h"

namespace kl {

constexpr uint64_t kCopyBlockSize = 10240;

// The whole of from, written to to from byte 0: full blocks, then one partial block.
void copyInBlocks(File& from, File& to);
// count bytes of from, starting at fromPos, written to to from toPos on: full blocks, then
// one partial block. Returns the bytes copied (fewer when from ends first).
uint64_t copyRange(File& from, uint64_t fromPos, File& to, uint64_t toPos, uint64_t count);
// Moves bytes [start, end) of file distance bytes towards its end, last block first, so
// that no byte is overwritten before it was moved.
void shiftTowardsEnd(File& file, uint64_t start, uint64_t end, uint64_t distance);

}  // namespace kl
