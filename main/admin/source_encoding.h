#pragma once
// The character set of an import source. Stored texts are code page 437; most files made
// today are UTF-8. A source that starts with the UTF-8 byte-order mark, or whose bytes
// above 127 all form valid UTF-8 sequences, is read as UTF-8 and converted; any other
// source (plain ASCII, code page 437, another 8-bit set) is copied byte for byte.
#include <cstdint>
#include <string>
#include <string_view>

namespace kl {

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

bool startsWithByteOrderMark(std::string_view bytes);
// True when bytes hold at least one byte above 127 and every such byte belongs to a valid
// UTF-8 sequence (no overlong forms, no surrogates, nothing above U+10FFFF).
bool isNonAsciiUtf8(std::string_view bytes);

class SourceConverter {
 public:
  explicit SourceConverter(bool utf8) : utf8_(utf8) {}
  // Chosen by the rules above from the bytes a source's texts come from.
  static SourceConverter forSource(std::string_view bytes);

  bool utf8() const { return utf8_; }
  // Code page 437 text: UTF-8 is converted (a character the code page lacks becomes '?',
  // and is counted); anything else comes back unchanged. No byte-order mark is removed
  // here: sources that may begin with one drop it first.
  std::string convert(std::string_view bytes);
  // The characters that became '?' so far.
  int64_t unconverted() const { return unconverted_; }

 private:
  bool utf8_;
  int64_t unconverted_ = 0;
};

}  // namespace kl
