/*
 * Builds a field code, and reads its number back as unsigned from behind the marks.
 */
#include "main/formula/internal_form.h"

#include "platform/bytes.h"

namespace kl {

std::string fieldCode(int number) { return std::string(2, kFieldMark) + integerBytes(number); }

int fieldCodeNumber(std::string_view text, size_t at) { return static_cast<uint16_t>(getInteger(text, at + 2)); }

}  // namespace kl
