/*
 * Splits a double into significant digits and a decimal exponent, then builds plain notation from
 * that pair. plainNumberText deals with sign, zero and non-finite values first, because the split
 * expects a finite magnitude above 0.
 */
#include "main/storage/decimal_digits.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kl {

// The 16 significant digits, correctly rounded, as printf's "%.15e" gives them; to_chars
// writes them many times faster, and formulas turn every value into digits.
DecimalDigits DecimalDigits::of(double magnitude) {
  char buffer[40];
  std::to_chars_result written =
      std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 15);
  DecimalDigits d;
  const char* p = buffer;
  for (; p < written.ptr && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') d.digits += *p;
  if (p < written.ptr && *p == 'e') {
    // 12.5 arrives as 1.250000000000000e+01 and ends as digits 125 with exponent 1. The plus sign
    // is skipped because from_chars does not accept one.
    const char* e = p + 1;
    if (e < written.ptr && *e == '+') ++e;
    std::from_chars(e, written.ptr, d.exponent);
  }
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

int DecimalDigits::plainWidth() const {
  int length = static_cast<int>(digits.size());
  // The point itself is not counted: 1200 (digits 12, exponent 3) gives 4, 12.5 gives 3.
  if (exponent >= 0) return std::max(exponent + 1, length);
  return -exponent - 1 + length;
}

std::string DecimalDigits::plain() const {
  if (exponent < 0) return "." + std::string(-exponent - 1, '0') + digits;
  size_t integerDigits = static_cast<size_t>(exponent) + 1;
  if (digits.size() <= integerDigits) return digits + std::string(integerDigits - digits.size(), '0');
  return digits.substr(0, integerDigits) + "." + digits.substr(integerDigits);
}

std::string plainNumberText(double value) {
  // The zero test also catches negative zero, which would otherwise get a minus sign.
  if (value == 0 || !std::isfinite(value)) return "0";
  return (value < 0 ? "-" : "") + DecimalDigits::of(std::fabs(value)).plain();
}

}  // namespace kl
