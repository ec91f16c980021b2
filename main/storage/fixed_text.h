#pragma once
// Reading fixed-width text out of a byte buffer that may be shorter than expected.
#include <cstring>
#include <string>
#include <string_view>

namespace kl {

// width bytes from offset; what lies past the end of bytes reads as blanks.
std::string fixedText(std::string_view bytes, size_t offset, size_t width);
// The same into text, whose memory serves again (a scan reading record after record).
// bytes into text: a text of their length already, as when a record is read again into the
// same memory, is written over in place, cheaper than a general assign.
inline void overwriteText(std::string& text, std::string_view bytes) {
  if (bytes.empty())  // an empty view may point nowhere, which memcpy must not be given
    text.clear();
  else if (text.size() == bytes.size())
    std::memcpy(text.data(), bytes.data(), bytes.size());
  else
    text.assign(bytes);
}
inline void assignFixedText(std::string& text, std::string_view bytes, size_t offset, size_t width) {
  std::string_view field = offset < bytes.size() ? bytes.substr(offset, width) : std::string_view{};
  overwriteText(text, field);
  if (field.size() < width) text.resize(width, ' ');
}
// One character; a blank past the end.
char fixedChar(std::string_view bytes, size_t offset);

}  // namespace kl
