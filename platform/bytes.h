#pragma once
// Little-endian field helpers: every number stored in a file goes through these.
#include <cstdint>
#include <string>
#include <string_view>

namespace kl {

// Reads yield 0 for bytes past the end of the buffer, so a short record reads as zeros.
int16_t getInteger(std::string_view bytes, size_t offset);
int32_t getLong(std::string_view bytes, size_t offset);
double getDouble(std::string_view bytes, size_t offset);

std::string integerBytes(int value);  // 16-bit, truncated to the low 16 bits
std::string longBytes(int32_t value);
std::string doubleBytes(double value);
void putDouble(char (&bytes)[8], double value);

// Writes into an existing buffer, growing it with blanks when it is too short.
void putBytes(std::string& buffer, size_t offset, std::string_view bytes);

// A fixed text field: cut to width or padded with blanks.
std::string padText(std::string_view text, size_t width);
std::string trimRight(std::string_view text);
// The last n characters, or the whole text when it is shorter.
std::string lastCharacters(std::string_view text, size_t n);
std::string trimLeft(std::string_view text);
std::string trim(std::string_view text);
std::string upperCase(std::string_view text);  // a..z only, as the system folds keys
std::string lowerCase(std::string_view text);  // A..Z only

}  // namespace kl
