/*
 * Reads blocks of lines from the message file by seeking to a byte offset and reading line after
 * line; nothing is kept between calls.
 */
#include "main/console/message_file.h"

#include "platform/read_line.h"

namespace kl {

int messageBlockLines(MessageBlock block) {
  for (const MessageBlockShape& shape : kMessageBlocks)
    if (shape.block == block) return shape.lines;
  // A block outside the table counts as 0 lines, so reading it gives an empty list.
  return 0;
}

std::vector<std::string> readMessageBlock(FileSystem& files, std::string_view fileName, uint64_t offset, int count) {
  auto file = files.open(fileName, OpenMode::Read);
  file->seek(offset);
  std::vector<std::string> lines;
  lines.reserve(count > 0 ? static_cast<size_t>(count) : 0);
  for (int k = 0; k < count; ++k) lines.push_back(readLine(*file));
  return lines;
}

std::vector<std::string> readMessageBlock(FileSystem& files, std::string_view fileName, MessageBlock block) {
  // The enumerator's value is the byte offset, so it converts to the offset parameter of the other
  // overload.
  return readMessageBlock(files, fileName, block, messageBlockLines(block));
}

std::string messageLine(const std::vector<std::string>& lines, int k) {
  return k >= 1 && k <= static_cast<int>(lines.size()) ? lines[static_cast<size_t>(k - 1)] : std::string();
}

}  // namespace kl
