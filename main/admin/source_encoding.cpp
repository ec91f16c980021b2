/*
 * Decides once per source whether its bytes are UTF-8, then turns its texts into code page 437
 * under that decision. Checking and converting share one strict decoder, so both agree on what a
 * valid sequence is.
 */
#include "main/admin/source_encoding.h"

#include <optional>

#include "platform/code_page.h"

namespace kl {

namespace {

struct Decoded {
  char32_t ch;
  size_t length;
};

// The UTF-8 sequence at bytes[i], whose first byte is above 127; nothing when invalid.
std::optional<Decoded> decodeAt(std::string_view bytes, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
  unsigned char lead = byte(i);
  // A continuation byte (0x80 to 0xBF) cannot lead, so it gets length 0 and is refused.
  size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || i + length > bytes.size()) return std::nullopt;
  // The mask keeps the lead's payload bits: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
  char32_t ch = lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return std::nullopt;
    ch = (ch << 6) | (byte(i + k) & 0x3F);
  }
  // Indexed by sequence length, this refuses overlong forms: C0 AF decodes to 0x2F, below 0x80.
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (ch < kSmallest[length] || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return std::nullopt;
  return Decoded{ch, length};
}

}  // namespace

// substr stops at the end of the view, so input shorter than three bytes simply compares unequal.
bool startsWithByteOrderMark(std::string_view bytes) { return bytes.substr(0, 3) == kUtf8ByteOrderMark; }

bool isNonAsciiUtf8(std::string_view bytes) {
  bool any = false;
  for (size_t i = 0; i < bytes.size();) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    std::optional<Decoded> d = decodeAt(bytes, i);
    if (!d) return false;
    any = true;
    i += d->length;
  }
  return any;
}

SourceConverter SourceConverter::forSource(std::string_view bytes) {
  return SourceConverter(startsWithByteOrderMark(bytes) || isNonAsciiUtf8(bytes));
}

// Pass whole texts: a two-byte character split between two calls becomes two '?' and counts twice.
std::string SourceConverter::convert(std::string_view bytes) {
  if (!utf8_) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    std::optional<Decoded> d = decodeAt(bytes, i);
    std::optional<uint8_t> mapped = d ? codePageByteOf(d->ch) : std::nullopt;
    // Bytes 0..127 are ASCII in both sets; only the code page's upper half is looked up.
    if (mapped && *mapped >= 0x80) {
      out += static_cast<char>(*mapped);
    } else {
      out += '?';
      ++unconverted_;
    }
    // An invalid byte is skipped alone, so decoding picks up again at the next byte.
    i += d ? d->length : 1;
  }
  return out;
}

}  // namespace kl
