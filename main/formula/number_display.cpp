/*
 * Turns numbers into the fixed-width texts of number fields, and typed numbers back into plain
 * ones. Integer and fixed formats start from the plain number text and do their cutting and
 * rounding on its characters, then add thousands separators, align to the width and, for number
 * format 2, exchange the separators last. The steps before that rely on "." being the point. A
 * missing value shows as blanks.
 */
#include "main/formula/number_display.h"

#include <cmath>

#include "main/formula/number_text.h"
#include "main/storage/decimal_digits.h"
#include "main/storage/field_values.h"
#include "main/storage/floating_display.h"

namespace kl {

namespace {

// "," before every third digit from the right that has another digit in front of it.
std::string withThousands(const std::string& integerPart) {
  // Built from the right: "1234567" becomes "1,234,567", while "-123" gets no comma because the
  // sign is not a digit.
  std::string out;
  int digits = 0;
  for (size_t i = integerPart.size(); i-- > 0;) {
    char c = integerPart[i];
    bool digit = c >= '0' && c <= '9';
    if (digit && digits > 0 && digits % 3 == 0) out.insert(out.begin(), ',');
    out.insert(out.begin(), c);
    if (digit) ++digits;
  }
  return out;
}

std::string rightAligned(std::string text, int width) {
  size_t w = width > 0 ? static_cast<size_t>(width) : 0;
  if (text.size() > w) return text.substr(text.size() - w);
  return std::string(w - text.size(), ' ') + text;
}

void replaceAll(std::string& text, char from, char to) {
  for (char& c : text)
    if (c == from) c = to;
}

void swapSeparators(std::string& text) {
  // One pass with both cases; two replacements one after the other would turn all separators into
  // the same character.
  for (char& c : text) c = c == ',' ? '.' : c == '.' ? ',' : c;
}

// "12.39" -> "12.40", "-.99" -> "-1.00": rounding works on the digits shown. A double that
// holds the rounded value would show again with its last digits off (75539.18 has 16
// digits 75539.17999999999), and cutting those would undo the rounding.
std::string withOneMoreInTheLastDigit(std::string text) {
  size_t first = !text.empty() && text[0] == '-' ? 1 : 0;
  for (size_t i = text.size(); i-- > first;) {
    if (text[i] == '.') continue;
    if (text[i] < '9') {
      ++text[i];
      return text;
    }
    text[i] = '0';
  }
  // Every digit was a 9 and is now 0, so the carry needs a new place after the sign: "-9.99" has
  // become "-0.00" and ends as "-10.00".
  text.insert(first, "1");
  return text;
}

}  // namespace

std::string formatInteger(std::optional<double> value, int width, int numberFormat) {
  if (!value) return std::string(width > 0 ? width : 0, ' ');
  std::string text = plainNumberText(*value);
  // Decimals are dropped without rounding. Plain texts have no zero before the point, so ".5"
  // leaves nothing and "-.5" only the sign, and a "0" is added.
  text = text.substr(0, text.find('.'));
  if (text.empty() || text == "-") text += "0";
  text = rightAligned(withThousands(text), width);
  if (numberFormat == 2) replaceAll(text, ',', '.');
  return text;
}

std::string formatFixed(std::optional<double> value, int decimals, int width, int numberFormat) {
  if (!value) return std::string(width > 0 ? width : 0, ' ');
  size_t d = decimals > 0 ? static_cast<size_t>(decimals) : 0;
  auto withDecimals = [d](std::string text) {
    size_t point = text.find('.');
    if (point == std::string::npos) {
      point = text.size();
      text += '.';
    }
    size_t have = text.size() - point - 1;
    if (have < d) text += std::string(d - have, '0');
    return text;
  };
  std::string text = withDecimals(plainNumberText(*value));
  size_t point = text.find('.');
  // With two decimals "12.345" is cut to "12.34", and the cut 5 raises it to "12.35".
  if (text.size() - point - 1 > d) {
    char firstCut = text[point + 1 + d];
    text.resize(point + 1 + d);
    if (firstCut >= '5') {
      text = withOneMoreInTheLastDigit(text);
      // The carry may have added a digit in front, as when "9.99" becomes "10.00", which moves the
      // point.
      point = text.find('.');
    }
  }
  std::string integerPart = withThousands(text.substr(0, point));
  // Without decimals a blank takes the place of the point, so 12.5 shows as "13 ".
  std::string out = d == 0 ? integerPart + " " : integerPart + text.substr(point);
  out = rightAligned(out, width);
  if (numberFormat == 2) swapSeparators(out);
  return out;
}

std::string formatFloat(std::optional<double> value, int width, int numberFormat) {
  return floatingDisplay(value ? numberValue(*value) : std::string(kNumberLength, ' '), width, numberFormat);
}

std::string normaliseNumber(std::string_view text, int numberFormat) {
  std::string out;
  bool pointPlaced = false;
  for (char c : text) {
    if (numberFormat == 2) {
      if (c == '.') continue;
      // Only the first comma becomes the point, "1.234,56" giving "1234.56"; a later comma stays
      // in the text.
      if (c == ',' && !pointPlaced) {
        pointPlaced = true;
        out += '.';
        continue;
      }
    } else if (c == ',') {
      continue;
    }
    out += c;
  }
  return out;
}

}  // namespace kl
