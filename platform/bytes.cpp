/*
 * Turns numbers into little-endian bytes and back, and cuts, pads, trims and folds byte strings.
 * The readers check bounds through byteAt or littleEndian, so a field partly past the end still
 * gives a value. Doubles travel as their 64-bit pattern, copied with memcpy.
 */
#include "platform/bytes.h"

#include <bit>
#include <cstring>

namespace kl {

namespace {
uint8_t byteAt(std::string_view bytes, size_t offset) {
  return offset < bytes.size() ? static_cast<uint8_t>(bytes[offset]) : 0;
}

// The bytes of a little-endian number, from offset on; the ones past the end of the
// buffer read as zeros. A number that lies whole in the buffer is one copy on a
// little-endian machine: record reads, keys and loops read numbers all the time.
template <typename Unsigned>
Unsigned littleEndian(std::string_view bytes, size_t offset) {
  Unsigned v = 0;
  if constexpr (std::endian::native == std::endian::little) {
    // The offset is compared first because the unsigned subtraction after it would wrap round to a
    // huge number if the offset lay past the end.
    if (offset <= bytes.size() && bytes.size() - offset >= sizeof v) {
      std::memcpy(&v, bytes.data() + offset, sizeof v);
      return v;
    }
  }
  // Runs from the highest byte down, shifting each lower one in: the bytes 34 12 00 00 (hex) give
  // 0x1234.
  for (int i = static_cast<int>(sizeof v) - 1; i >= 0; --i)
    v = static_cast<Unsigned>((v << 8) | byteAt(bytes, offset + static_cast<size_t>(i)));
  return v;
}
}  // namespace

int16_t getInteger(std::string_view bytes, size_t offset) {
  // The cast brings the sign back: FF FF makes 65535, which becomes -1.
  return static_cast<int16_t>(byteAt(bytes, offset) | (byteAt(bytes, offset + 1) << 8));
}

int32_t getLong(std::string_view bytes, size_t offset) {
  return static_cast<int32_t>(littleEndian<uint32_t>(bytes, offset));
}

double getDouble(std::string_view bytes, size_t offset) {
  uint64_t v = littleEndian<uint64_t>(bytes, offset);
  double d;
  std::memcpy(&d, &v, sizeof d);
  return d;
}

std::string integerBytes(int value) {
  std::string s(2, '\0');
  s[0] = static_cast<char>(value & 0xFF);
  s[1] = static_cast<char>((value >> 8) & 0xFF);
  return s;
}

std::string longBytes(int32_t value) {
  std::string s(4, '\0');
  uint32_t v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

std::string doubleBytes(double value) {
  char bytes[8];
  putDouble(bytes, value);
  return std::string(bytes, sizeof bytes);
}

void putDouble(char (&bytes)[8], double value) {
  uint64_t v;
  std::memcpy(&v, &value, sizeof v);
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(bytes, &v, sizeof v);
  } else {
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  }
}

void putBytes(std::string& buffer, size_t offset, std::string_view bytes) {
  // Blanks also fill a gap between the old end and the offset: two bytes put at 5 into a buffer of
  // 3 give 7 bytes, with blanks at 3 and 4.
  if (buffer.size() < offset + bytes.size()) buffer.resize(offset + bytes.size(), ' ');
  buffer.replace(offset, bytes.size(), bytes);
}

std::string padText(std::string_view text, size_t width) {
  std::string s(text.substr(0, width));
  s.resize(width, ' ');
  return s;
}

std::string lastCharacters(std::string_view text, size_t n) {
  return std::string(text.size() > n ? text.substr(text.size() - n) : text);
}

std::string trimRight(std::string_view text) {
  // Only the blank counts; tabs and zero bytes stay. A text of nothing but blanks comes out empty.
  size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ') --end;
  return std::string(text.substr(0, end));
}

std::string trimLeft(std::string_view text) {
  size_t start = 0;
  while (start < text.size() && text[start] == ' ') ++start;
  return std::string(text.substr(start));
}

std::string trim(std::string_view text) { return trimLeft(trimRight(text)); }

std::string upperCase(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

std::string lowerCase(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return s;
}

}  // namespace kl
