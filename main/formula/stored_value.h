#pragma once
// The stored value of a field from the text a user typed for it.
#include <optional>
#include <string>
#include <string_view>

namespace kl {

struct FieldDescriptor;
struct Settings;

// Texts padded or cut to the field's length; numbers as 8-byte doubles of the
// normalised text, dates and times as their numbers; 8 blanks for a number-class text
// with nothing typed (the fixed characters of a date or time mask alone count as
// nothing). Nothing when a date or time is not valid.
std::optional<std::string> storedValueFromText(const FieldDescriptor& field, std::string_view text,
                                               const Settings& settings);

}  // namespace kl
