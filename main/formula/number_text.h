#pragma once
// Numbers as formulas and screens exchange them: texts read the way the system always
// read them, and doubles written as number texts.
#include <optional>
#include <string>
#include <string_view>

namespace kl {

// The value of a text as a number: blanks are ignored, then an optional sign, digits,
// an optional point and decimals, and an optional exponent (E or D); reading stops at
// the first other character, and a text without digits is 0. Infinite when the
// exponent is out of range.
double numericValue(std::string_view text);

// Nearest integer, halves to the even neighbour.
double roundHalfEven(double value);

// Up to 16 significant digits, no trailing zeros, no zero before the point (".5"), a
// leading blank when not negative. Values whose plain form would need more than 16
// digit positions are written with an exponent: " 1.5D+20", "-2D-17".
std::string numberText(double value);
bool needsExponent(double value);

// The number without exponent and without leading blank, at most 15 characters: when
// longer, the 15 characters ending at the point are kept if the point lies beyond
// position 14, else the first 15.
std::string plainDecimal(double value);
// True when plainDecimal had to drop digits in front of the point, so that its text
// no longer has the number's magnitude.
bool plainDecimalLosesMagnitude(double value);

// The number text without its leading blank, in plain decimal form where the number
// text would need an exponent: how a stored number enters a formula.
std::string formulaNumberText(double value);

// The value a number takes on entering a formula: the number of its text, which holds
// 16 significant digits. Nothing when that text would be cut (more than 16 digit
// positions), which only the text engine does.
std::optional<double> enteredNumber(double value);
// The value numericValue reads from numberText(value), found without the text, for
// magnitudes from 1 to below 10^15 (but for the rare ones whose 17th digit is all but a
// tie); nothing otherwise.
std::optional<double> numberTextValue(double value);

}  // namespace kl
