/*
 * Builds the whole listing as one string and writes it in a single call at the end. The display
 * texts are settled first, from the message table or the shipped ones. Each field then takes one
 * of two routes: a number is shown by its type name and the number format, a text is cut at its
 * first carriage return and at a length limit. Empty values of both kinds show the same blank
 * text, and line() joins name and value.
 */
#include "main/procedures/variable_listing.h"

#include <algorithm>

#include "main/console/system_state.h"
#include "main/formula/dates.h"
#include "main/formula/number_display.h"
#include "main/procedures/run_fields.h"
#include "main/storage/decimal_digits.h"
#include "platform/bytes.h"

namespace kl {

namespace {

constexpr size_t kNameColumn = 50;
constexpr size_t kLongestValue = 75;
// With the shipped ">>" a cut value is 73 + 2 = 75 characters, as wide as the longest uncut one.
constexpr size_t kCutValue = 73;
constexpr int kFormatWidth = 30;

// Lines 1 to 9 of the block, or the shipped texts when the message table lacks them.
struct ListingTexts {
  std::string prefix = " ", fill = ".", blank = "<blank>", more = ">>";
  std::vector<std::string> formattedTypes = {"INTEGER", "FIXED POINT", "FLOATING PT", "DATE", "TIME"};

  explicit ListingTexts(const std::vector<std::string>& messages) {
    // All or nothing: below nine messages every shipped text stays, so the two sources never mix.
    if (messages.size() < 9) return;
    prefix = messages[0];
    // line() reads fill[0], so the fill text must not be empty.
    fill = messages[1].empty() ? " " : messages[1].substr(0, 1);
    blank = messages[2];
    more = messages[3];
    formattedTypes.assign(messages.begin() + 4, messages.begin() + 9);
    // Type names are compared exactly, so trailing blanks would prevent a match. The order of the
    // five is the order of the cases in numberShown().
    for (std::string& type : formattedTypes) type = trimRight(type);
  }
};

std::string numberShown(const SystemState& state, const FieldDescriptor& entry, double value,
                        const ListingTexts& texts) {
  const std::vector<std::string>& types = texts.formattedTypes;
  auto type = std::find(types.begin(), types.end(), entry.typeName);
  int numberFormat = state.settings.numberFormat;
  switch (type == types.end() ? -1 : static_cast<int>(type - types.begin())) {
    case 0: return trim(formatInteger(value, kFormatWidth, numberFormat));
    case 1: return trim(formatFixed(value, entry.decimals, kFormatWidth, numberFormat));
    case 2: return trim(formatFloat(value, kFormatWidth, numberFormat));
    case 3: return formatDate(value, state.settings);
    case 4: return formatTime(value);
    default: return plainNumberText(value);
  }
}

std::string textShown(const std::string& stored, const ListingTexts& texts) {
  std::string value = trimRight(stored.substr(0, stored.find('\r')));
  if (value.empty()) return texts.blank;
  if (value.size() > kLongestValue) value = value.substr(0, kCutValue) + texts.more;
  return value;
}

std::string line(const ListingTexts& texts, const std::string& name, const std::string& value) {
  std::string column = name;
  // "Global Number" has 13 characters and gets 37 fill characters; a name of 50 or more stays
  // whole and pushes its value to the right.
  if (column.size() < kNameColumn) column += std::string(kNameColumn - column.size(), texts.fill[0]);
  return texts.prefix + column + " " + value + "\r\n";
}

}  // namespace

void writeVariableListing(SystemState& state, const RunFields& fields, const std::string& file) {
  ListingTexts texts(state.messages);
  std::string out = line(texts, "Global Number", plainNumberText(state.globalNumber));
  for (int f = 1; f <= fields.size(); ++f) {
    const FieldDescriptor& entry = fields[f];
    std::string value;
    if (entry.isNumber()) {
      std::optional<double> number = fields.number(f);
      value = number ? numberShown(state, entry, *number, texts) : texts.blank;
    } else {
      value = textShown(fields.value(f), texts);
    }
    out += line(texts, entry.name, value);
  }
  state.files.writeWholeFile(file, out);
}

}  // namespace kl
