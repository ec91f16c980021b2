/*
 * Works out the arithmetic functions for callFunction, choosing by function number and returning
 * the result as text. Unusable input is answered in one of two ways: some cases give a fixed text
 * such as "Error" or "0", while overflow and division by zero are thrown as ArithmeticFailure for
 * the caller to handle. Missing arguments read as 0 unless a function checks the count.
 */
#include "main/formula/number_functions.h"

#include <algorithm>
#include <cmath>

#include "main/console/system_state.h"
#include "main/formula/arithmetic.h"
#include "main/formula/function_names.h"
#include "main/formula/number_text.h"

namespace kl {

namespace {

constexpr double kDegreesPerRadian = 57.2957795130824;
constexpr double kRadiansPerDegree = 0.0174532925199433;

// Round, Rounddown and Roundup work on the text of the number.
std::string rounding(int number, FunctionCall& call) {
  // The second argument is the number of decimals; a negative one rounds to tens, hundreds and so
  // on.
  double n = call.count() >= 2 ? std::clamp(call.rounded(1), -13.0, 14.0) : 0;
  double scale = std::pow(10.0, n);
  std::string text = call.count() >= 2 ? computedNumber(call.number(0) * scale) : typedOperand(call.arg(0)).text;
  size_t point = text.find('.');
  // No point means nothing to round off at this scale, so the argument goes back unchanged.
  if (point == std::string::npos) return call.arg(0);
  double value = numericValue(text);
  double whole = std::trunc(numericValue(text.substr(0, point)));
  char firstDecimal = point + 1 < text.size() ? text[point + 1] : '0';
  // Round(2.75,1) scales to 27.5, goes from 27 to 28 and gives 2.8. Halves move away from zero, so
  // -2.5 becomes -3.
  if (number == kRound && firstDecimal >= '5' && firstDecimal <= '9') whole += value < 0 ? -1 : 1;
  // These two go by value, not by size: for -2.5 Rounddown gives -3 and Roundup gives -2.
  if (number == kRounddown && whole > value) whole -= 1;
  if (number == kRoundup && whole < value) whole += 1;
  return computedNumberWithoutBlank(whole / scale);
}

std::string modulo(FunctionCall& call) {
  if (call.count() < 2) return "";
  std::optional<double> r = moduloOf(call.number(0), call.number(1));
  return r ? computedNumberWithoutBlank(*r) : "Error";
}

std::string random(FunctionCall& call) {
  double a = call.number(0), b = call.number(1);
  // Checked before the conversion to int. With one argument the other bound is 0, and the two may
  // come in either order.
  if (a > 30001 || b > 30001 || a < 0 || b < 0) return "Error";
  int low = static_cast<int>(roundHalfEven(std::min(a, b)));
  int high = static_cast<int>(roundHalfEven(std::max(a, b)));
  return std::to_string(call.randomBetween(low, high));
}

// A plain decimal that still has the number's magnitude, else an overflow.
std::string plainResult(double value) {
  checkedValue(value);
  if (plainDecimalLosesMagnitude(value)) throw ArithmeticFailure{true};
  return plainDecimal(value);
}

template <typename F>
std::string positiveOnly(double x, F f) {
  return x > 0 ? plainResult(f(x)) : "0";
}

double divided(double dividend, double divisor) {
  // The flag is false because this is a division by zero, not an overflow.
  if (divisor == 0) throw ArithmeticFailure{false};
  return dividend / divisor;
}

std::string vat(int number, FunctionCall& call) {
  double x = call.number(0);
  double i = call.count() >= 2 ? call.rounded(1) : 1;
  // A rate number outside 1 to 5 falls back to the first rate, which also keeps the index inside
  // those five.
  if (i < 1 || i > 5) i = 1;
  double r = call.settings().vatRates[static_cast<size_t>(i) - 1];
  switch (number) {
    // With a rate of 20 and x = 120 the four cases give 20, 24, 144 and 100. Only the first and
    // last divide by r + 100, so only they need the zero check.
    case kVatIn: return computedNumber(divided(r, r + 100) * x);
    case kVatOn: return computedNumber(r * x / 100);
    case kPlusVat: return computedNumber((r + 100) * x / 100);
    default: return computedNumber(100 * divided(x, r + 100));
  }
}

}  // namespace

std::optional<double> moduloOf(double x, double y) {
  if (y == 0) return std::nullopt;
  int32_t a = checkedLong(x), b = checkedLong(y);
  if (b == 0) throw ArithmeticFailure{false};  // a divisor that rounds to zero
  // The remainder by -1 is always 0, but computing it for the lowest 32-bit number would overflow.
  // Otherwise the sign follows the dividend: -7 and 3 give -1.
  return b == -1 ? 0 : a % b;
}

std::optional<std::string> numberFunction(int number, FunctionCall& call) {
  double x = call.number(0);
  switch (number) {
    case kRound:
    case kRounddown:
    case kRoundup: return rounding(number, call);
    case kAbs: return computedNumberWithoutBlank(std::fabs(x));
    case kMod: return modulo(call);
    case kRandom: return random(call);
    case kLog10: return positiveOnly(x, [](double v) { return std::log10(v); });
    case kLog: return positiveOnly(x, [](double v) { return std::log(v); });
    case kSqrt: return positiveOnly(x, [](double v) { return std::sqrt(v); });
    // Angles are in degrees on the formula's side, so Atan of 1 gives 45.
    case kAtan: return plainResult(std::atan(x) * kDegreesPerRadian);
    case kSin: return plainResult(std::sin(x * kRadiansPerDegree));
    case kCos: return plainResult(std::cos(x * kRadiansPerDegree));
    case kTan: return plainResult(std::tan(x * kRadiansPerDegree));
    case kDegRad: return plainResult(x * kRadiansPerDegree);
    case kRadDeg: return plainResult(x * kDegreesPerRadian);
    // Just above 709 the exponential no longer fits a double, so larger arguments give "0" instead
    // of a failure.
    case kExp: return x > 709 ? "0" : plainResult(std::exp(x));
    case kVatIn:
    case kVatOn:
    case kPlusVat:
    case kMinusVat: return vat(number, call);
    case kRetail: {
      double m = call.number(1);
      // The limit of 50 keeps the divisor 100 - m at 50 or more. For x = 80 and m = 20 the result
      // is 100.
      if (call.count() < 2 || m < 0 || m > 50) return "0";
      return computedNumber(x / (100 - m) * 100);
    }
    default: return std::nullopt;
  }
}

}  // namespace kl
