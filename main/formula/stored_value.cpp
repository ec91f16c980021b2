#include "main/formula/stored_value.h"

#include "main/console/system_state.h"
#include "main/formula/dates.h"
#include "main/formula/number_display.h"
#include "main/formula/number_text.h"
#include "main/storage/field_descriptor.h"
#include "platform/bytes.h"

namespace kl {

std::optional<std::string> storedValueFromText(const FieldDescriptor& field, std::string_view text,
                                               const Settings& settings) {
  if (field.keyClass != 'N') return padText(text, field.length > 0 ? static_cast<size_t>(field.length) : 0);
  bool masked = field.typeName == "DATE" || field.typeName == "TIME";
  if (std::string(text).find_first_not_of(masked ? " /-:" : " ") == std::string::npos) return std::string(8, ' ');
  if (field.typeName == "DATE") {
    if (!isValidDate(text, settings.dateOrder)) return std::nullopt;
    return doubleBytes(parseDate(text, settings.dateOrder));
  }
  if (field.typeName == "TIME") {
    if (!isValidTime(text)) return std::nullopt;
    return doubleBytes(parseTime(text));
  }
  return doubleBytes(numericValue(normaliseNumber(text, settings.numberFormat)));
}

}  // namespace kl
