/*
 * Converts typed text to the form a field stores, choosing by key class and then by type name.
 * Only an invalid date or time gives nothing; other numbers go through numericValue, which reads a
 * text without digits as 0.
 */
#include "main/formula/stored_value.h"

#include "main/console/system_state.h"
#include "main/formula/dates.h"
#include "main/formula/number_display.h"
#include "main/formula/number_text.h"
#include "main/storage/field_values.h"

namespace kl {

std::optional<std::string> storedValueFromText(const FieldDescriptor& field, std::string_view text,
                                               const Settings& settings) {
  if (field.keyClass != 'N') return textValue(text, field);
  bool masked = field.typeName == "DATE" || field.typeName == "TIME";
  // An unfilled mask such as "  /  /  " counts as blank, and must be caught before the validity
  // checks.
  if (std::string(text).find_first_not_of(masked ? " /-:" : " ") == std::string::npos)
    return std::string(kNumberLength, ' ');
  if (field.typeName == "DATE") {
    if (!isValidDate(text, settings.dateOrder)) return std::nullopt;
    return numberValue(parseDate(text, settings.dateOrder));
  }
  if (field.typeName == "TIME") {
    if (!isValidTime(text)) return std::nullopt;
    return numberValue(parseTime(text));
  }
  return numberValue(numericValue(normaliseNumber(text, settings.numberFormat)));
}

}  // namespace kl
