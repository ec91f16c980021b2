#include "main/formula/prepared_formula.h"

#include <cmath>

#include "main/formula/arithmetic.h"
#include "main/formula/expression.h"
#include "main/formula/formula_engine.h"
#include "main/formula/function_library.h"
#include "main/formula/function_names.h"
#include "main/formula/internal_form.h"
#include "main/formula/number_functions.h"
#include "main/formula/number_text.h"
#include "main/storage/field_table.h"
#include "main/storage/field_values.h"
#include "platform/bytes.h"

namespace kl {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The operators the engine reduces; any other operator character it would leave standing.
bool isReducedOperator(char c) {
  return std::string_view("+-*/^=<>").find(c) != std::string_view::npos || (c >= kAnd && c <= kNotEqual);
}

// The functions whose result depends on their arguments alone, with how many they take.
bool takesArguments(int function, size_t count) {
  switch (function) {
    case kAbs: return count == 1;
    case kMod: return count == 2;
    case kRound:
    case kRounddown:
    case kRoundup: return count == 1 || count == 2;
    default: return false;
  }
}

// An operand as the engine splits it out of a formula's text: a "-" after an operator
// is the operand's sign, kept apart until the powers are done.
Operand splitOperand(std::string_view text) {
  bool negative = !text.empty() && text.front() == '-';
  return typedOperand(negative ? text.substr(1) : text, negative);
}

Operand numberOperand(double value) {
  Operand op;
  op.type = 'N';
  op.negative = value < 0;
  op.value = std::fabs(value);
  return op;
}

// The number stored in field f; nothing for a blank (it stands as the text BLANK) or a
// text field.
std::optional<double> storedFieldNumber(FormulaEngine& engine, int f) {
  const FieldTable& fields = engine.fields();
  const std::vector<std::string>& values = engine.storedValues();
  if (f < 1 || f > fields.size() || static_cast<size_t>(f) > values.size() || fields[f].keyClass != 'N')
    return std::nullopt;
  return storedNumber(values[static_cast<size_t>(f) - 1]);
}

}  // namespace

// Reads the internal form: terms between operators, a function's arguments between its
// commas.
class PreparedFormula::Reader {
 public:
  Reader(std::string_view text, const FormulaCharacterSets& characters, PreparedFormula& formula)
      : text_(text), characters_(characters), formula_(formula) {}

  // The expression from the current position to the end (top), or to a "," or ")".
  std::optional<int> expression(bool top) {
    Expression e;
    e.operators.push_back('+');
    for (;;) {
      std::optional<Term> t = term();
      if (!t) return std::nullopt;
      e.terms.push_back(std::move(*t));
      if (at_ == text_.size()) {
        if (!top) return std::nullopt;
        break;
      }
      char c = text_[at_];
      if (!top && (c == ',' || c == ')')) break;
      if (!isReducedOperator(c) || !characters_.isOperator(c)) return std::nullopt;
      e.operators.push_back(c);
      ++at_;
    }
    formula_.expressions_.push_back(std::move(e));
    return static_cast<int>(formula_.expressions_.size()) - 1;
  }

  bool atEnd() const { return at_ == text_.size(); }

 private:
  std::optional<Term> term() {
    Term t;
    if (isFieldCodeAt(text_, at_)) {
      t.field = fieldCodeNumber(text_, at_);
      at_ += kFieldCodeLength;
      return t.field >= 1 ? std::optional<Term>(std::move(t)) : std::nullopt;
    }
    if (at_ + 3 <= text_.size() && text_[at_] == '(') return function();
    size_t start = at_, digits = 0, points = 0;
    for (; at_ < text_.size() && (isDigit(text_[at_]) || text_[at_] == '.'); ++at_)
      (text_[at_] == '.' ? points : digits) += 1;
    if (digits == 0 || points > 1) return std::nullopt;
    t.literal = text_.substr(start, at_ - start);
    t.value = numericValue(t.literal);
    return t;
  }

  std::optional<Term> function() {
    Term t;
    t.function = static_cast<uint8_t>(text_[at_ + 1]) + (static_cast<uint8_t>(text_[at_ + 2]) << 8) - kFunctionCodeBase;
    at_ += 3;
    for (;;) {
      // The argument expressions go in before the expression holding the call.
      std::optional<int> argument = expression(false);
      if (!argument) return std::nullopt;
      t.arguments.push_back(*argument);
      if (text_[at_++] == ')') break;
    }
    if (!takesArguments(t.function, t.arguments.size())) return std::nullopt;
    return t;
  }

  std::string_view text_;
  const FormulaCharacterSets& characters_;
  PreparedFormula& formula_;
  size_t at_ = 0;
};

std::optional<PreparedFormula> PreparedFormula::of(std::string_view text, const FormulaCharacterSets& characters) {
  for (char c : std::string_view("0123456789.- "))
    if (c != '-' && characters.isOperator(c)) return std::nullopt;
  for (char c : std::string_view("0123456789.-(), "))
    if (characters.isQuote(c)) return std::nullopt;
  for (char c : text)
    if (c == '[' || characters.isQuote(c)) return std::nullopt;
  PreparedFormula formula;
  Reader reader(text, characters, formula);
  if (!reader.expression(true) || !reader.atEnd()) return std::nullopt;
  // A single number comes back from the text engine as it stood.
  const Expression& whole = formula.expressions_.back();
  if (whole.terms.size() == 1 && whole.terms[0].function == 0 && whole.terms[0].field == 0) return std::nullopt;
  formula.quotes_ = characters;
  return formula;
}

std::optional<std::string> PreparedFormula::functionText(FormulaEngine& engine, const Term& term,
                                                         int fieldNumber) const {
  try {
    std::vector<std::string> arguments;
    arguments.reserve(term.arguments.size());
    for (int a : term.arguments) {
      std::optional<std::string> text = expressionText(engine, expressions_[static_cast<size_t>(a)], fieldNumber);
      if (!text) return std::nullopt;
      arguments.push_back(std::move(*text));
    }
    FunctionCall call(engine, fieldNumber, std::move(arguments));
    std::optional<std::string> result = numberFunction(term.function, call);
    // "Error", an empty result or a blank the text engine carries on with as texts.
    if (!result || splitOperand(*result).type != 'N') return std::nullopt;
    return result;
  } catch (const ArithmeticFailure&) {
    return std::nullopt;  // a failing bracket becomes "0" with its message: the text engine's
  }
}

std::optional<std::string> PreparedFormula::termText(FormulaEngine& engine, const Term& term, int fieldNumber) const {
  if (term.function) return functionText(engine, term, fieldNumber);
  if (term.field == 0) return term.literal;
  std::optional<double> stored = storedFieldNumber(engine, term.field);
  if (!stored) return std::nullopt;
  return formulaNumberText(*stored);
}

// The number a function reads from its argument's text, found without the text: the
// value of the result text of a computed expression, a single term's value (checked for
// overflow as the text is).
std::optional<double> PreparedFormula::argumentValue(FormulaEngine& engine, const Expression& e,
                                                     int fieldNumber) const {
  if (e.terms.size() == 1) {
    std::optional<double> value = termValue(engine, e.terms[0], fieldNumber);
    if (value) checkComputedResult(*value);
    return value;
  }
  std::optional<double> value = expressionValue(engine, e, fieldNumber);
  if (!value) return std::nullopt;
  return computedResultNumber(*value);
}

// Mod's whole-number result reads back from its text as itself; a failure, or "Error",
// leaves the formula to the text engine.
std::optional<double> PreparedFormula::moduloValue(FormulaEngine& engine, const Term& term, int fieldNumber) const {
  try {
    std::optional<double> x = argumentValue(engine, expressions_[static_cast<size_t>(term.arguments[0])], fieldNumber);
    std::optional<double> y =
        x ? argumentValue(engine, expressions_[static_cast<size_t>(term.arguments[1])], fieldNumber) : std::nullopt;
    return y ? moduloOf(*x, *y) : std::nullopt;
  } catch (const ArithmeticFailure&) {
    return std::nullopt;
  }
}

std::optional<double> PreparedFormula::termValue(FormulaEngine& engine, const Term& term, int fieldNumber) const {
  if (term.function == kMod && term.arguments.size() == 2) return moduloValue(engine, term, fieldNumber);
  if (term.function) {
    std::optional<std::string> text = functionText(engine, term, fieldNumber);
    if (!text) return std::nullopt;
    Operand op = splitOperand(*text);
    return op.negative ? -op.value : op.value;
  }
  if (term.field == 0) return term.value;
  std::optional<double> stored = storedFieldNumber(engine, term.field);
  if (!stored) return std::nullopt;
  return enteredNumber(*stored);
}

std::optional<double> PreparedFormula::expressionValue(FormulaEngine& engine, const Expression& e,
                                                       int fieldNumber) const {
  std::vector<Operand>& operands = e.workOperands;
  operands.clear();
  for (const Term& term : e.terms) {
    std::optional<double> value = termValue(engine, term, fieldNumber);
    if (!value) return std::nullopt;
    operands.push_back(numberOperand(*value));
  }
  e.workOperators.assign(e.operators.begin(), e.operators.end());
  return reduceOperands(operands, e.workOperators).value;
}

// As a function receives it: a single operand as it stood (checked for overflow), else
// the result text.
std::optional<std::string> PreparedFormula::expressionText(FormulaEngine& engine, const Expression& e,
                                                           int fieldNumber) const {
  if (e.terms.size() == 1) {
    std::optional<std::string> text = termText(engine, e.terms[0], fieldNumber);
    if (text) checkComputedResult(splitOperand(*text).value);
    return text;
  }
  std::optional<double> value = expressionValue(engine, e, fieldNumber);
  if (!value) return std::nullopt;
  return computedResultText(*value);
}

// A text field alone comes back as its text without the trailing blanks: the text
// engine quotes it and takes the quotes off again. Nothing where the value would change
// on the way (an empty value or BLANK, characters that quote or start a command, the
// byte that stands for a quote, a number text the engine would find too large).
std::optional<std::string> PreparedFormula::textFieldAlone(FormulaEngine& engine, int f) const {
  const FieldTable& fields = engine.fields();
  const std::vector<std::string>& values = engine.storedValues();
  if (f < 1 || f > fields.size() || static_cast<size_t>(f) > values.size()) return std::nullopt;
  std::string text = trimRight(values[static_cast<size_t>(f) - 1]);
  for (char c : text)
    if (c == '[' || c == kInnerQuote || quotes_.isQuote(c == '"' ? kInnerQuote : c)) return std::nullopt;
  if (text.empty() || (text.size() == 5 && upperCase(text) == "BLANK")) return std::nullopt;
  checkComputedResult(typedValue(text));
  return text;
}

std::optional<double> PreparedFormula::evaluateNumber(FormulaEngine& engine, int fieldNumber) const {
  const Expression& whole = expressions_.back();
  if (whole.terms.size() < 2) return std::nullopt;
  try {
    std::optional<double> value = expressionValue(engine, whole, fieldNumber);
    if (!value) return std::nullopt;
    return computedResultNumber(*value);
  } catch (const ArithmeticFailure&) {
    return std::nullopt;  // the functions are pure: evaluating again reports the failure
  }
}

std::optional<std::string> PreparedFormula::evaluate(FormulaEngine& engine, int fieldNumber) const {
  const Expression& whole = expressions_.back();
  if (whole.terms.size() == 1) {
    int f = whole.terms[0].field;
    bool text = f && f <= engine.fields().size() && engine.fields()[f].keyClass != 'N';
    try {
      return text ? textFieldAlone(engine, f) : expressionText(engine, whole, fieldNumber);
    } catch (const ArithmeticFailure&) {
      return std::nullopt;  // the text engine checks a single operand only for some fields
    }
  }
  std::optional<double> value = expressionValue(engine, whole, fieldNumber);
  if (!value) return std::nullopt;
  return computedResultText(*value);
}

}  // namespace kl
