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
  for (char& c : text) c = c == ',' ? '.' : c == '.' ? ',' : c;
}

}  // namespace

std::string formatInteger(std::optional<double> value, int width, int numberFormat) {
  if (!value) return std::string(width > 0 ? width : 0, ' ');
  std::string text = plainNumberText(*value);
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
  if (text.size() - point - 1 > d) {
    char firstCut = text[point + 1 + d];
    text.resize(point + 1 + d);
    if (firstCut >= '5') {
      double scale = std::pow(10.0, static_cast<double>(d));
      double cut = numericValue(text);
      double rounded = (cut * scale + (cut < 0 || text[0] == '-' ? -1 : 1)) / scale;
      text = withDecimals(plainNumberText(rounded));
      point = text.find('.');
      text.resize(point + 1 + d);
    }
  }
  std::string integerPart = withThousands(text.substr(0, point));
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
