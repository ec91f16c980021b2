/*
 * Decides whether an operand is a number or a text, and turns results back into text that a
 * formula can hold. typedOperand and typedValue share operandBody and isNumberBody, so they agree
 * on what a number is. Results that cannot be represented leave as a thrown ArithmeticFailure, not
 * as a special value.
 */
#include "main/formula/arithmetic.h"

#include <cmath>

#include "main/formula/number_text.h"

namespace kl {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Only the characters are tested, not their order: "1-2" passes, while "-" alone fails for want of
// a digit.
bool isPlainNumber(std::string_view body) {
  bool digit = false;
  for (char c : body) {
    if (isDigit(c)) {
      digit = true;
    } else if (std::string_view("+- .\"").find(c) == std::string_view::npos) {
      return false;
    }
  }
  return digit;
}

// Digits with an optional point, then E or D and digits: "1E300", "2.5D3".
bool isExponentNumber(std::string_view body) {
  size_t i = 0, digits = 0;
  while (i < body.size() && (isDigit(body[i]) || body[i] == '.')) digits += isDigit(body[i++]) ? 1 : 0;
  if (digits == 0 || i >= body.size() || (body[i] != 'E' && body[i] != 'D' && body[i] != 'e' && body[i] != 'd'))
    return false;
  // At least one digit must follow the letter and no sign is accepted, so "1E" and "1E-5" are
  // texts.
  size_t exponentStart = ++i;
  while (i < body.size() && isDigit(body[i])) ++i;
  return i == body.size() && i > exponentStart;
}

}  // namespace

double checkedValue(double value) {
  if (std::isnan(value)) throw ArithmeticFailure{false};
  if (std::isinf(value)) throw ArithmeticFailure{true};
  return value;
}

int32_t checkedLong(double value) {
  double r = roundHalfEven(checkedValue(value));
  // Tested after rounding: 2147483647.4 still fits, while 2147483647.5 rounds up to 2147483648 and
  // overflows.
  if (r < -2147483648.0 || r > 2147483647.0) throw ArithmeticFailure{true};
  return static_cast<int32_t>(r);
}

namespace {

// The operand's text without its quotes and a trailing "%".
std::string_view operandBody(std::string_view raw) {
  std::string_view body = raw;
  // At most one quote goes from each end, and the percent sign last, so a "%" inside the quotes is
  // dropped too.
  if (!body.empty() && body.front() == '"') body.remove_prefix(1);
  if (!body.empty() && body.back() == '"') body.remove_suffix(1);
  if (!body.empty() && body.back() == '%') body.remove_suffix(1);
  return body;
}

bool isNumberBody(std::string_view body) { return isPlainNumber(body) || isExponentNumber(body); }

}  // namespace

Operand typedOperand(std::string_view raw, bool negative) {
  Operand op;
  op.negative = negative;
  std::string_view body = operandBody(raw);
  op.text = body;
  if (isNumberBody(body)) {
    op.type = 'N';
    op.value = numericValue(body);  // may be infinite: arithmetic on it overflows
  }
  return op;
}

double typedValue(std::string_view raw) {
  std::string_view body = operandBody(raw);
  return isNumberBody(body) ? numericValue(body) : 0;
}

std::string computedNumber(double value) {
  checkedValue(value);
  if (!needsExponent(value)) return numberText(value);
  if (plainDecimalLosesMagnitude(value)) throw ArithmeticFailure{true};
  // A number that is not negative gets a leading blank, which computedNumberWithoutBlank takes off
  // again.
  return (value < 0 ? "" : " ") + plainDecimal(value);
}

std::string computedNumberWithoutBlank(double value) {
  std::string text = computedNumber(value);
  return text[0] == ' ' ? text.substr(1) : text;
}

}  // namespace kl
