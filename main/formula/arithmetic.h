#pragma once
// Arithmetic inside the formula engine: operands, and the failures that end an
// evaluation (an overflow, reported to the user, or another arithmetic error).
#include <cstdint>
#include <string>
#include <string_view>

namespace kl {

// Thrown inside the engine only; evaluateFormula turns it into the result "0".
struct ArithmeticFailure {
  bool overflow = false;
};

// A value that came out infinite overflowed; one that is not a number at all (a
// negative number to a fractional power) is the other kind of failure.
double checkedValue(double value);
// Rounded to the nearest 32-bit integer, halves to even; overflow outside the range.
int32_t checkedLong(double value);

// One operand of a bracket-free expression: its text without quotes, 'N' or 'T', its
// value (0 for a text) and whether a "-" sign stood before it.
struct Operand {
  std::string text;  // empty for a computed number, whose text is made when wanted
  char type = 'T';
  double value = 0;
  bool negative = false;
  bool computed = false;
};
// Types the raw text of an operand: 'N' when it is made of "+- 0123456789." (and
// quotes) with at least one digit, or is a number in exponent form.
Operand typedOperand(std::string_view raw, bool negative = false);
// typedOperand(raw).value, without the operand's text.
double typedValue(std::string_view raw);

// The text a computed number enters a formula as: its number text, in plain decimal
// form where the number text would need an exponent; overflow where that loses the
// number's magnitude.
std::string computedNumber(double value);
// The same without the leading blank.
std::string computedNumberWithoutBlank(double value);

}  // namespace kl
