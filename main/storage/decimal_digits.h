#pragma once
// The decimal digits of a number as the system writes numbers everywhere: at most 16
// significant digits, trailing zeros dropped, no zero before the point (".5"). Formulas
// and the displays of stored values both start from them.
#include <string>

namespace kl {

struct DecimalDigits {
  std::string digits;  // the significant digits, without trailing zeros
  int exponent = 0;    // the decimal exponent of the first digit

  // The digits of a finite magnitude above 0.
  static DecimalDigits of(double magnitude);
  // The digit positions of the plain form: the digits before the point and after it.
  int plainWidth() const;
  // The plain form: "1200", "12.5", ".005".
  std::string plain() const;
};

// The 16 significant digits in plain notation however long, a "-" in front of a negative
// number and no leading blank; "0" for zero and for what is not a finite number.
std::string plainNumberText(double value);

}  // namespace kl
