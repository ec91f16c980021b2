#include "main/storage/fixed_text.h"

namespace kl {

std::string fixedText(std::string_view bytes, size_t offset, size_t width) {
  std::string text;
  assignFixedText(text, bytes, offset, width);
  return text;
}

void assignFixedText(std::string& text, std::string_view bytes, size_t offset, size_t width) {
  std::string_view field = offset < bytes.size() ? bytes.substr(offset, width) : std::string_view{};
  text.assign(field);
  text.resize(width, ' ');
}

char fixedChar(std::string_view bytes, size_t offset) { return offset < bytes.size() ? bytes[offset] : ' '; }

}  // namespace kl
