/*
 * Turns stored field values into plain text for export. Numbers are read as eight-byte doubles and
 * written according to their type, while dates follow the settings from exportSettings, which
 * reads just the date order and separator.
 */
#include "tools/kldesign/export_values.h"

#include <algorithm>
#include <cmath>

#include "main/console/settings_file.h"
#include "main/formula/dates.h"
#include "main/shell/configuration.h"
#include "main/storage/decimal_digits.h"
#include "main/storage/field_values.h"
#include "platform/bytes.h"

namespace kl::design {

std::string exportedText(std::string_view stored, const CellFormat& format, const Settings& settings) {
  if (!isNumberClass(format.type)) {
    std::string joined;
    for (const std::string& line : textLines(stored, format)) {
      // Empty lines are dropped so that they leave no double blanks in the joined text.
      if (line.empty()) continue;
      joined += (joined.empty() ? "" : " ") + line;
    }
    return joined;
  }
  // A blank number exports as empty, not as 0; the length test guards the eight-byte read below.
  if (stored.size() < 8 || isBlankNumber(stored)) return "";
  double value = getDouble(stored, 0);
  switch (format.type) {
    case FieldType::Date: return formatDate(value, settings);
    case FieldType::Time: return formatTime(value);
    case FieldType::Integer: return plainNumberText(std::nearbyint(value));
    case FieldType::FixedPoint: {
      // As many places as the field shows: a derived value may hold more.
      double scale = std::pow(10.0, std::clamp(format.decimals, 0, 15));
      // With 2 decimals the scale is 100: 3.14159 becomes 314, then 3.14.
      return plainNumberText(std::nearbyint(value * scale) / scale);
    }
    default: return plainNumberText(value);
  }
}

Settings exportSettings(FileSystem& files) {
  Settings settings;
  std::string order = readSetting(files, kCommonConfigFile, config::dateOrder.offset, config::dateOrder.width);
  if (order == "US") settings.dateOrder = "US";
  std::string separator = readSetting(files, kCommonConfigFile, config::dateSeparator.offset, 2);
  // A setting shorter than two bytes gives 1, the slash.
  settings.dateSeparator = separator.size() == 2 ? config::dateSeparator.rule(getInteger(separator, 0)) : 1;
  return settings;
}

}  // namespace kl::design
