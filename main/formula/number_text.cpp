#include "main/formula/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "main/storage/decimal_digits.h"

namespace kl {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

std::string exponentFrom(const DecimalDigits& d) {
  std::string mantissa = d.digits.substr(0, 1);
  if (d.digits.size() > 1) mantissa += "." + d.digits.substr(1);
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "D%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
  return mantissa + exponent;
}

// A whole number below 10^15 is exact in a double and its text is just its digits: the
// commonest numbers in formulas (record numbers, counters, truth values) skip the
// general digit work. Writes the digits of the magnitude, or returns nothing.
std::optional<std::string_view> wholeNumberDigits(double value, char (&buffer)[24]) {
  double magnitude = std::fabs(value);
  if (!(magnitude >= 1 && magnitude < 1e15) || std::trunc(magnitude) != magnitude) return std::nullopt;
  std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, static_cast<int64_t>(magnitude));
  return std::string_view(buffer, static_cast<size_t>(written.ptr - buffer));
}

// True for [-]digits[.digits]: the text numericValue would clean to itself.
bool isCleanNumber(std::string_view text) {
  size_t i = !text.empty() && text[0] == '-' ? 1 : 0, digits = 0;
  for (; i < text.size() && isDigit(text[i]); ++i) ++digits;
  if (i < text.size() && text[i] == '.')
    for (++i; i < text.size() && isDigit(text[i]); ++i) ++digits;
  return digits > 0 && i == text.size();
}

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// The value of [-]digits[.digits] with at most 15 digits: the whole number of its digits
// and the power of ten of its decimals are exact, so their quotient is the nearest double
// to the text, the value reading it gives.
std::optional<double> shortCleanNumber(std::string_view text) {
  bool negative = !text.empty() && text[0] == '-';
  size_t i = negative ? 1 : 0;
  int digits = 0, decimals = 0;
  int64_t whole = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (!isDigit(c) || ++digits > 15) return std::nullopt;
    whole = whole * 10 + (c - '0');
    decimals += point ? 1 : 0;
  }
  if (digits == 0) return std::nullopt;
  double value = static_cast<double>(whole) / kPowersOfTen[decimals];
  return negative ? -value : value;
}

// The decimal exponent of the first digit of a magnitude from 1 to below 10^15.
int decimalExponent(double magnitude) {
  int e = 0;
  while (e < 14 && magnitude >= kPowersOfTen[e + 1]) ++e;
  return e;
}

// The 16 significant digits of a magnitude from 1 to below 10^15 (decimal exponent e),
// correctly rounded as "%.15e" writes them, as one whole number: the whole number nearest
// to the magnitude times 10^(15 - e), when that product lies clearly less than half from
// it. The product is exactly the sum of its double and the rounding error fma gives; the
// double's distance from a whole number next to it is exact, and adding the error to it
// rounds far below the margin. Nothing otherwise.
std::optional<double> sixteenDigitNumber(double magnitude, int e) {
  double scale = kPowersOfTen[15 - e];
  double product = magnitude * scale;
  double error = std::fma(magnitude, scale, -product);
  double n = std::nearbyint(product);
  double off = (product - n) + error;
  if (off > 0.5) {
    n += 1;
    off -= 1;
  } else if (off < -0.5) {
    n -= 1;
    off += 1;
  }
  if (n < 9007199254740992.0 && std::fabs(off) < 0.49) return n;
  return std::nullopt;
}

// The 16 significant digits of a magnitude, correctly rounded as "%.15e" writes them, and
// the decimal exponent of the first.
int sixteenDigits(double magnitude, char (&digits)[16]) {
  if (magnitude >= 1 && magnitude < 1e15) {
    int e = decimalExponent(magnitude);
    if (std::optional<double> n = sixteenDigitNumber(magnitude, e)) {
      std::to_chars(digits, digits + 16, static_cast<int64_t>(*n));
      return e;
    }
  }
  char buffer[40];
  std::to_chars_result written =
      std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 15);
  // "d.ddddddddddddddde+XX": 16 digits, then the exponent.
  digits[0] = buffer[0];
  std::copy(buffer + 2, buffer + 17, digits + 1);
  int exponent = 0;
  const char* e = buffer + 18;
  std::from_chars(e + (*e == '+'), written.ptr, exponent);
  return exponent;
}

// The sign and the plain form of a magnitude's 16 significant digits in one string, the
// text DecimalDigits::of(magnitude).plain() gives, written without its temporary strings:
// every computed result passes through here. Nothing when the plain form would need more
// than 16 digit positions.
std::optional<std::string> signedPlainText(double magnitude, std::string_view sign) {
  char digits[16];
  int exponent = sixteenDigits(magnitude, digits);
  int count = 16;
  while (count > 1 && digits[count - 1] == '0') --count;
  int width = exponent >= 0 ? std::max(exponent + 1, count) : -exponent - 1 + count;
  if (width > 16) return std::nullopt;
  std::string text;
  text.reserve(sign.size() + static_cast<size_t>(width) + 1);
  text += sign;
  if (exponent < 0) {
    text += '.';
    text.append(static_cast<size_t>(-exponent - 1), '0');
    text.append(digits, static_cast<size_t>(count));
  } else if (count <= exponent + 1) {
    text.append(digits, static_cast<size_t>(count));
    text.append(static_cast<size_t>(exponent + 1 - count), '0');
  } else {
    text.append(digits, static_cast<size_t>(exponent + 1));
    text += '.';
    text.append(digits + exponent + 1, static_cast<size_t>(count - exponent - 1));
  }
  return text;
}

}  // namespace

double numericValue(std::string_view text) {
  // A number text with its leading blank (" 12.5", as results are written) is clean after it.
  std::string_view body = text;
  while (!body.empty() && isBlank(body.front())) body.remove_prefix(1);
  if (std::optional<double> value = shortCleanNumber(body)) return *value;
  if (isCleanNumber(body)) {
    double value = 0;
    std::from_chars_result read = std::from_chars(body.data(), body.data() + body.size(), value);
    if (read.ec == std::errc{} && read.ptr == body.data() + body.size()) return value;
  }
  std::string clean;
  size_t i = 0;
  auto skipBlanks = [&] {
    while (i < text.size() && isBlank(text[i])) ++i;
  };
  auto digitsInto = [&] {
    bool any = false;
    for (skipBlanks(); i < text.size() && isDigit(text[i]); skipBlanks()) {
      clean += text[i++];
      any = true;
    }
    return any;
  };
  skipBlanks();
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) clean += text[i++];
  bool mantissa = digitsInto();
  if (i < text.size() && text[i] == '.') {
    clean += text[i++];
    mantissa = digitsInto() || mantissa;
  }
  if (!mantissa) return 0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    std::string exponent = "e";
    size_t mark = i++;
    skipBlanks();
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) exponent += text[i++];
    size_t before = clean.size();
    if (digitsInto()) {
      exponent += clean.substr(before);
      clean.resize(before);
      clean += exponent;
    } else {
      i = mark;
    }
  }
  // from_chars reads the same correctly rounded value, quickly; strtod knows what an
  // exponent out of range gives (infinity, or zero).
  double value = 0;
  const char* start = clean.data() + (clean[0] == '+');
  const char* end = clean.data() + clean.size();
  std::from_chars_result read = std::from_chars(start, end, value);
  if (read.ec == std::errc{} && read.ptr == end) return value;
  return std::strtod(clean.c_str(), nullptr);
}

double roundHalfEven(double value) { return std::nearbyint(value); }

bool needsExponent(double value) {
  if (value == 0 || !std::isfinite(value)) return false;
  char buffer[24];
  if (wholeNumberDigits(value, buffer)) return false;
  return DecimalDigits::of(std::fabs(value)).plainWidth() > 16;
}

std::string numberText(double value) {
  if (value == 0 || !std::isfinite(value)) return " 0";
  char buffer[24];
  if (std::optional<std::string_view> digits = wholeNumberDigits(value, buffer))
    return (value < 0 ? "-" : " ") + std::string(*digits);
  if (std::optional<std::string> text = signedPlainText(std::fabs(value), value < 0 ? "-" : " ")) return *text;
  return (value < 0 ? "-" : " ") + exponentFrom(DecimalDigits::of(std::fabs(value)));
}

namespace {

// The plain number text cut to 15 characters.
std::string cutToFifteen(std::string text) {
  if (text.size() <= 15) return text;
  size_t point = text.find('.');
  if (point != std::string::npos && point + 1 > 14) return text.substr(point - 14, 15);
  return text.substr(0, 15);
}

}  // namespace

std::string plainDecimal(double value) { return cutToFifteen(plainNumberText(value)); }

bool plainDecimalLosesMagnitude(double value) {
  std::string text = plainNumberText(value);
  if (text.size() <= 15) return false;
  size_t point = text.find('.');
  return point == std::string::npos || point + 1 > 15;
}

std::optional<double> enteredNumber(double value) {
  if (value == 0 || !std::isfinite(value)) return 0.0;
  if (std::optional<double> read = numberTextValue(value)) return read;  // the 16 digits found at once
  double magnitude = std::fabs(value);
  char buffer[40];
  std::to_chars_result written =
      std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 15);
  const char* e = buffer;
  int digits = 0, significant = 0;
  for (; e < written.ptr && *e != 'e'; ++e) {
    if (!isDigit(*e)) continue;
    ++digits;
    if (*e != '0') significant = digits;
  }
  if (e == written.ptr) return std::nullopt;
  int exponent = 0;
  std::from_chars(e + 1 + (e[1] == '+'), written.ptr, exponent);
  int width = exponent >= 0 ? std::max(exponent + 1, significant) : -exponent - 1 + significant;
  if (width > 16) return std::nullopt;
  double read = 0;
  std::from_chars(buffer, written.ptr, read);
  return value < 0 ? -read : read;
}

// The text is the 16 digits with the point among them or after them, and reading it gives
// the nearest double to its value, as the quotient of the digits (below 2^53) by a power of
// ten (at most 10^15) does: both are exact, so the division rounds once.
std::optional<double> numberTextValue(double value) {
  double magnitude = std::fabs(value);
  if (!(magnitude >= 1 && magnitude < 1e15)) return std::nullopt;
  if (std::trunc(magnitude) == magnitude) return value;
  int e = decimalExponent(magnitude);
  std::optional<double> n = sixteenDigitNumber(magnitude, e);
  if (!n) return std::nullopt;
  double read = *n / kPowersOfTen[15 - e];
  return value < 0 ? -read : read;
}

// The digits are worked out once: every field a formula reads passes through here.
std::string formulaNumberText(double value) {
  if (value == 0 || !std::isfinite(value)) return "0";
  char buffer[24];
  if (std::optional<std::string_view> digits = wholeNumberDigits(value, buffer))
    return (value < 0 ? "-" : "") + std::string(*digits);
  if (std::optional<std::string> text = signedPlainText(std::fabs(value), value < 0 ? "-" : "")) return *text;
  return cutToFifteen(plainNumberText(value));
}

}  // namespace kl
