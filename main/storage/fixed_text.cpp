#include "main/storage/fixed_text.h"

#include "platform/bytes.h"

namespace kl {

std::string fixedText(std::string_view bytes, size_t offset, size_t width) {
  if (offset >= bytes.size()) return std::string(width, ' ');
  return padText(bytes.substr(offset), width);
}

char fixedChar(std::string_view bytes, size_t offset) { return offset < bytes.size() ? bytes[offset] : ' '; }

}  // namespace kl
