#pragma once
// Code page 437, the character set of every stored text and screen cell.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kl {

// The Unicode character a code page 437 byte shows as (control codes as their glyphs).
char32_t unicodeOf(uint8_t byte);
// The byte for a Unicode character, when code page 437 has it.
std::optional<uint8_t> codePageByteOf(char32_t ch);
// A printable ASCII stand-in, for terminals that cannot show Unicode.
char asciiStandIn(uint8_t byte);

void appendUtf8(std::string& out, char32_t ch);
// Code page 437 bytes to UTF-8 text, and back (characters without a byte become '?').
std::string toUtf8(std::string_view codePage);
std::string fromUtf8(std::string_view utf8);

}  // namespace kl
