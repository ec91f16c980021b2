#pragma once
// Lays the blocks of the message file out at their byte offsets.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/klmsg/message_source.h"

namespace kl {

// What fills a gap of the given length between blocks: empty lines, with one blank first
// when the length is odd.
std::string gapFiller(uint64_t length);

// The block's lines, each ended by CR LF.
std::string blockBytes(const MessageBlockSource& block);

// The whole file: every block at its offset and the gaps filled with empty lines (one
// blank first when a gap has an odd length). Throws MessageSourceError naming the block
// that does not fit before the next one, or that breaks its fixed size.
std::string assembleMessageFile(std::vector<MessageBlockSource> blocks);

// One line per block, in offset order: offset, lines, bytes and the room left before the
// next block (the last block has no limit).
std::string layoutReport(std::vector<MessageBlockSource> blocks);

}  // namespace kl
