/*
 * Fits a stored number into a given width: the plain text is cut or padded, then rounded on the
 * digit remembered from the cut, and last of all the decimal sign is changed.
 */
#include "main/storage/floating_display.h"

#include <cmath>

#include "main/storage/decimal_digits.h"
#include "main/storage/field_values.h"
#include "platform/bytes.h"

namespace kl {

namespace {

// Adds 1 to the magnitude of a digit string, keeping its leading zeros ("009" -> "010").
void incrementDigits(std::string& digits) {
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
}

}  // namespace

std::string floatingDisplay(std::string_view value, int width, int numberFormat) {
  if (width < 1) return "";
  const size_t w = size_t(width);
  std::optional<double> number = storedNumber(value);
  if (!number || !std::isfinite(*number)) return std::string(w, ' ');

  std::string s = plainNumberText(*number);
  char roundingDigit = '0';
  if (s.size() > w) {
    size_t point = s.find('.');
    if (point == std::string::npos) {
      // 1234567 in 5 columns becomes "4567.".
      s = s.substr(s.size() - (w - 1)) + ".";
    } else if (point + 1 > w) {
      roundingDigit = s[point + 1];
      s = s.substr(point - w, w);
    } else {
      // 123.456 in 5 columns is cut to "123.4" with '5' remembered, which rounds it to "123.5"
      // below.
      roundingDigit = s[w];
      s = s.substr(0, w);
    }
  }
  // Padded text was never cut, so roundingDigit is still '0' and no blank reaches incrementDigits.
  if (s.size() < w) s.resize(w, ' ');

  if (s.back() != '.' && roundingDigit > '4') {
    size_t point = s.find('.');
    // Counted from the right, so the point keeps its place when a carry adds a digit in front.
    size_t afterPoint = point == std::string::npos ? 0 : s.size() - 1 - point;
    if (point != std::string::npos) s.erase(point, 1);
    bool negative = !s.empty() && s[0] == '-';
    std::string digits = negative ? s.substr(1) : s;
    incrementDigits(digits);  // a negative value grows in magnitude too
    s = (negative ? "-" : "") + digits;
    if (point != std::string::npos) s.insert(s.size() - afterPoint, ".");
  }
  if (numberFormat == 2)
    for (char& c : s)
      if (c == '.') c = ',';
  return s;
}

}  // namespace kl
