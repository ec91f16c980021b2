#pragma once
// Field values as the data record stores them: class T space-padded text, class N an
// 8-byte double, or 8 blanks when the value is blank (which is not the number 0).
#include <optional>
#include <string>
#include <string_view>

#include "main/storage/field_descriptor.h"

namespace kl {

constexpr size_t kNumberLength = 8;

// The value of a field that was never entered: blanks of the field's length.
std::string blankValue(const FieldDescriptor& field);
std::string textValue(std::string_view text, const FieldDescriptor& field);  // padded or cut
std::string numberValue(double number);
bool isBlankNumber(std::string_view stored);
// Nothing for the blank value.
std::optional<double> storedNumber(std::string_view stored);

}  // namespace kl
