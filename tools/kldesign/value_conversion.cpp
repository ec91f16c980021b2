#include "tools/kldesign/value_conversion.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/bytes.h"

namespace kl::design {

namespace {

constexpr double kLastDateNumber = 36525;  // 31 December 2080
constexpr double kSecondsPerDay = 86400;

ConvertedValue blank(const CellFormat& to) { return {blankStored(to), Carried::Blank}; }

// A number for a field of this type: an INTEGER is rounded (a half to the even side), a
// DATE or TIME must be a whole day or second of its range.
ConvertedValue numberFor(double value, const CellFormat& to) {
  if (!std::isfinite(value)) return blank(to);
  Carried carried = Carried::Unchanged;
  if (to.type == FieldType::Integer && value != std::floor(value)) {
    value = std::nearbyint(value);
    carried = Carried::Rounded;
  }
  bool whole = value == std::floor(value);
  if (to.type == FieldType::Date && !(whole && value >= 1 && value <= kLastDateNumber)) return blank(to);
  if (to.type == FieldType::Time && !(whole && value >= 0 && value < kSecondsPerDay)) return blank(to);
  return {padText(doubleBytes(value), size_t(to.length)), carried};
}

std::optional<double> numberIn(std::string_view text, FieldType type) {
  double value = 0;
  if (type == FieldType::Date) return parseIsoDate(text, value) ? std::optional(value) : std::nullopt;
  if (type == FieldType::Time) return parseClockTime(text, value) ? std::optional(value) : std::nullopt;
  std::string_view digits = !text.empty() && text.front() == '+' ? text.substr(1) : text;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

// Lines of text into a field of text class: a TEXT BLOCK takes them line by line, every
// other text field one line of them joined by blanks.
ConvertedValue textFor(const std::vector<std::string>& lines, const CellFormat& to) {
  const size_t length = size_t(to.length);
  std::string value;
  bool cut = false;
  if (to.type == FieldType::TextBlock && to.width > 0) {
    const size_t width = size_t(to.width), capacity = (length + width - 1) / width;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i >= capacity) {
        cut = cut || !lines[i].empty();
        continue;
      }
      cut = cut || lines[i].size() > width;
      value += padText(lines[i], width);
    }
  } else {
    for (const std::string& line : lines) {
      if (line.empty()) continue;
      if (!value.empty()) value += ' ';
      value += line;
    }
  }
  cut = cut || trimRight(value).size() > length;
  return {padText(value, length), cut ? Carried::Cut : Carried::Unchanged};
}

}  // namespace

std::string blankStored(const CellFormat& format) { return std::string(size_t(format.length), ' '); }

ConvertedValue convertValue(std::string_view stored, const CellFormat& from, const CellFormat& to) {
  if (isNumberClass(from.type)) {
    if (trim(stored).empty()) return {blankStored(to), Carried::Unchanged};
    double value = getDouble(stored, 0);
    if (isNumberClass(to.type)) return numberFor(value, to);
    // A number that does not fit as its text would be a wrong number.
    ConvertedValue text = textFor({writtenNumber(value, from)}, to);
    return text.carried == Carried::Cut ? blank(to) : text;
  }
  std::vector<std::string> lines = textLines(stored, from);
  if (!isNumberClass(to.type)) return textFor(lines, to);
  std::string text;
  for (const std::string& line : lines) text += line;
  text = trim(text);
  if (text.empty()) return {blankStored(to), Carried::Unchanged};
  std::optional<double> value = numberIn(text, to.type);
  return value ? numberFor(*value, to) : blank(to);
}

}  // namespace kl::design
