#pragma once
// Bracket-free expressions: operands split at operator characters, then reduced level
// by level. Every comparison is a level of its own, so in a > b = c the comparison of
// b with c is made first.
#include <string>
#include <string_view>
#include <vector>

#include "main/formula/arithmetic.h"
#include "main/formula/character_sets.h"

namespace kl {

// The text of a computed result; the plain decimal form stands in for an exponent.
// Raises ArithmeticFailure (overflow) where a plain decimal cannot hold the number.
std::string computedResultText(double value);
// Raises the ArithmeticFailure computedResultText would, without writing the text.
void checkComputedResult(double value);
// The value numericValue reads from computedResultText(value), mostly without writing
// the text; raises the ArithmeticFailure computedResultText would.
double computedResultNumber(double value);

// The result text of one expression, followed by whatever stood from its first "["
// (outside quotes) on. An expression of a single operand comes back as it was; for a
// number field (textField false) it is still checked for overflow. Raises
// ArithmeticFailure when a computed value cannot be written.
std::string reduceExpression(std::string_view input, const FormulaCharacterSets& characters, bool textField);

// The value of two or more operands with ops[k] between operands k - 1 and k (ops[0]
// stands before the first), reduced level by level; the vectors are used up. Raises
// ArithmeticFailure.
Operand reduceOperands(std::vector<Operand>& operands, std::vector<char>& ops);

}  // namespace kl
