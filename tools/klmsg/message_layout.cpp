/*
 * Turns parsed blocks into the bytes of the message file, or into a text report of how they fit.
 * Both paths first sort their own copy of the blocks by offset, because each block is measured
 * against the one that follows it in that order. The last block has no upper limit.
 */
#include "tools/klmsg/message_layout.h"

#include <algorithm>

namespace kl {

namespace {

void sortByOffset(std::vector<MessageBlockSource>& blocks) {
  std::stable_sort(blocks.begin(), blocks.end(), [](const auto& a, const auto& b) { return a.offset < b.offset; });
}

std::string describe(const MessageBlockSource& block) {
  return "block " + block.name + " at offset " + std::to_string(block.offset);
}

}  // namespace

// A length of 5 gives one blank and two CR LF pairs; 0 gives an empty string.
std::string gapFiller(uint64_t length) {
  std::string gap = length % 2 ? " " : "";
  for (uint64_t k = 0; k < length / 2; ++k) gap += "\r\n";
  return gap;
}

std::string blockBytes(const MessageBlockSource& block) {
  std::string bytes;
  for (const std::string& line : block.lines) bytes += line + "\r\n";
  return bytes;
}

std::string assembleMessageFile(std::vector<MessageBlockSource> blocks) {
  sortByOffset(blocks);
  std::string file;
  for (size_t i = 0; i < blocks.size(); ++i) {
    const MessageBlockSource& block = blocks[i];
    std::string bytes = blockBytes(block);
    if (block.fixedSize && bytes.size() != *block.fixedSize)
      throw MessageSourceError(describe(block) + " is " + std::to_string(bytes.size()) + " bytes long; it must be " +
                               std::to_string(*block.fixedSize));
    // Reached only when the earlier block has no bytes: a longer one at the same offset has
    // already failed the overrun check below.
    if (i > 0 && blocks[i - 1].offset == block.offset)
      throw MessageSourceError(describe(block) + " has the same offset as block " + blocks[i - 1].name);
    // The subtraction cannot wrap, because the overrun check has stopped a block that went past
    // this offset. With 106 bytes written and an offset of 110, the gap is 4.
    file += gapFiller(block.offset - file.size());
    file += bytes;
    if (i + 1 < blocks.size() && file.size() > blocks[i + 1].offset) {
      const MessageBlockSource& next = blocks[i + 1];
      throw MessageSourceError(describe(block) + " is " + std::to_string(bytes.size()) + " bytes long and runs " +
                               std::to_string(file.size() - next.offset) + " bytes past the start of block " +
                               next.name + " at offset " + std::to_string(next.offset));
    }
  }
  return file;
}

std::string layoutReport(std::vector<MessageBlockSource> blocks) {
  sortByOffset(blocks);
  std::string report;
  for (size_t i = 0; i < blocks.size(); ++i) {
    const MessageBlockSource& block = blocks[i];
    uint64_t end = block.offset + blockBytes(block).size();
    std::string room = "no limit";
    if (i + 1 < blocks.size()) {
      uint64_t next = blocks[i + 1].offset;
      // The values are unsigned, so the smaller is taken from the larger in either case.
      room = end <= next ? std::to_string(next - end) + " bytes left" : std::to_string(end - next) + " bytes too long";
    }
    report += std::to_string(block.offset) + "  " + block.name + ": " + std::to_string(block.lines.size()) +
              " lines, " + std::to_string(end - block.offset) + " bytes, " + room + "\n";
  }
  return report;
}

}  // namespace kl
