/*
 * Supplies the by-value reads, building the text through assignFixedText so both share one padding
 * rule.
 */
#include "main/storage/fixed_text.h"

namespace kl {

std::string fixedText(std::string_view bytes, size_t offset, size_t width) {
  std::string text;
  assignFixedText(text, bytes, offset, width);
  return text;
}

char fixedChar(std::string_view bytes, size_t offset) { return offset < bytes.size() ? bytes[offset] : ' '; }

}  // namespace kl
