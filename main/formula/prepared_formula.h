#pragma once
// The commonest formulas of a record loop, "total + field", "Mod(field, 10) = 0" and a
// field alone: operators (arithmetic, comparisons, logic) between number fields, unsigned number
// literals and calls of the pure number functions Abs, Mod, Round, Rounddown and Roundup.
// Such a formula is read once and evaluated on the values themselves, with the text
// engine's own operators and functions, giving exactly the text the text engine gives;
// whatever the fast way cannot show to be the same (a blank field, a number the engine
// would cut, a failure inside a function) is left to the text engine.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "main/formula/arithmetic.h"
#include "main/formula/character_sets.h"

namespace kl {

class FormulaEngine;

class PreparedFormula {
 public:
  // The formula read, or nothing when it is anything else.
  static std::optional<PreparedFormula> of(std::string_view internalForm, const FormulaCharacterSets& characters);

  // The result text, or nothing when the text engine must evaluate the formula. Raises
  // ArithmeticFailure as the text engine does.
  std::optional<std::string> evaluate(FormulaEngine& engine, int fieldNumber) const;
  // The value numericValue would read from the result text, for an expression of two or
  // more terms, without writing the text; nothing when evaluate must be called (a single
  // term, a failure, whatever evaluate leaves to the text engine).
  std::optional<double> evaluateNumber(FormulaEngine& engine, int fieldNumber) const;

 private:
  struct Term {
    int field = 0;               // a field number, or 0
    int function = 0;            // a function number, or 0
    std::string literal;         // the number literal as written, for neither
    double value = 0;            // the literal's value
    std::vector<int> arguments;  // the function's arguments, as indexes into expressions_
  };
  // Operands with operators_[k] between terms k - 1 and k (operators_[0] is a "+").
  struct Expression {
    std::vector<Term> terms;
    std::vector<char> operators;
    // The reduction's work lists, kept from one evaluation to the next: a loop evaluates
    // the formula once per record. An expression never holds itself, so no evaluation of
    // it is ever inside another.
    mutable std::vector<Operand> workOperands;
    mutable std::vector<char> workOperators;
  };
  class Reader;

  // The value a term enters its expression with; nothing to leave the formula to the text engine.
  std::optional<double> termValue(FormulaEngine& engine, const Term& term, int fieldNumber) const;
  // The text of a term or expression as the text engine hands it on.
  std::optional<std::string> termText(FormulaEngine& engine, const Term& term, int fieldNumber) const;
  std::optional<std::string> expressionText(FormulaEngine& engine, const Expression& e, int fieldNumber) const;
  std::optional<double> expressionValue(FormulaEngine& engine, const Expression& e, int fieldNumber) const;
  std::optional<double> argumentValue(FormulaEngine& engine, const Expression& e, int fieldNumber) const;
  std::optional<double> moduloValue(FormulaEngine& engine, const Term& term, int fieldNumber) const;
  std::optional<std::string> functionText(FormulaEngine& engine, const Term& term, int fieldNumber) const;
  std::optional<std::string> textFieldAlone(FormulaEngine& engine, int f) const;

  FormulaCharacterSets quotes_;          // the characters that quote, for a text field alone
  std::vector<Expression> expressions_;  // the whole formula last, after its functions' arguments
};

}  // namespace kl
