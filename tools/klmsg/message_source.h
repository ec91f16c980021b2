#pragma once
// One block of the message file as its readable source describes it. A source holds
// header lines ("offset N", and optionally "lines N" and "size N") and one entry per
// text line: the line number, optionally "pad W", and the text between the first and
// the last double quote of the source line. Lines starting with "#" are comments.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kl {

// A source that cannot become a block; the message names the source and its line.
class MessageSourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct MessageBlockSource {
  std::string name;                   // the source's file name, used in every report
  uint64_t offset = 0;                // byte offset of the block's first line
  std::optional<int> fixedLines;      // the block holds exactly this many lines
  std::optional<uint64_t> fixedSize;  // the block is exactly this many bytes long
  std::vector<std::string> lines;     // code page 437 texts of lines 1..n
};

// Parses a source written in UTF-8; the texts come out in code page 437.
MessageBlockSource parseMessageSource(std::string_view name, std::string_view text);

}  // namespace kl
