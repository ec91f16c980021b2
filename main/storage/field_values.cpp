/*
 * Builds and reads the stored bytes of a value, keeping eight blanks apart from the number 0.
 */
#include "main/storage/field_values.h"

#include "platform/bytes.h"

namespace kl {

std::string blankValue(const FieldDescriptor& field) {
  // A negative length counts as 0, since converting it to size_t would give a huge size.
  return std::string(field.length > 0 ? size_t(field.length) : 0, ' ');
}

std::string textValue(std::string_view text, const FieldDescriptor& field) {
  return padText(text, field.length > 0 ? size_t(field.length) : 0);
}

std::string numberValue(double number) { return doubleBytes(number); }

bool isBlankNumber(std::string_view stored) {
  return stored.substr(0, kNumberLength) == std::string_view("        ", kNumberLength);
}

std::optional<double> storedNumber(std::string_view stored) {
  if (isBlankNumber(stored)) return std::nullopt;
  return getDouble(stored, 0);
}

}  // namespace kl
