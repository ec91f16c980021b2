/*
 * Splits a formula into a list of terms and a list of operators, then computes it from the stored
 * values of one record at a time. The parsed lists stay unchanged between evaluations. Each
 * evaluation turns the terms into doubles, reduces * and / before + and -, and formats the one
 * value left. An empty result from parsing or evaluating is no error: it hands the formula to the
 * text engine.
 */
#include "main/formula/plain_arithmetic.h"

#include <charconv>
#include <cmath>

#include "main/formula/arithmetic.h"
#include "main/formula/expression.h"
#include "main/formula/internal_form.h"
#include "main/formula/number_text.h"
#include "main/storage/field_table.h"
#include "main/storage/field_values.h"

namespace kl {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isArithmetic(char c) { return c == '+' || c == '-' || c == '*' || c == '/'; }

// The value a number takes on entering a formula: the number of its text, which holds
// 16 significant digits. Nothing when that text would be cut (more than 16 digit
// positions), which only the text engine does.
std::optional<double> enteredValue(double value) {
  if (value == 0 || !std::isfinite(value)) return 0.0;
  char buffer[40];
  // Precision 15 counts the digits after the first, so 0.30000000000000004 is written
  // 3.000000000000000e-01 and read back below as 0.3.
  std::to_chars_result written =
      std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 15);
  const char* e = buffer;
  int digits = 0, significant = 0;
  for (; e < written.ptr && *e != 'e'; ++e) {
    if (!isDigit(*e)) continue;
    ++digits;
    if (*e != '0') significant = digits;
  }
  if (e == written.ptr) return std::nullopt;
  int exponent = 0;
  // from_chars accepts no leading plus sign, so it is stepped over.
  std::from_chars(e + 1 + (e[1] == '+'), written.ptr, exponent);
  // Digit positions of the plain form: 123.45 has exponent 2 and 5 significant digits, giving 5;
  // 0.00125 has exponent -3 and 3 digits, giving 2 zeros plus 3, also 5.
  int width = exponent >= 0 ? std::max(exponent + 1, significant) : -exponent - 1 + significant;
  if (width > 16) return std::nullopt;
  double magnitude = 0;
  std::from_chars(buffer, written.ptr, magnitude);
  return value < 0 ? -magnitude : magnitude;
}

double apply(char op, double left, double right) {
  switch (op) {
    case '*': return checkedValue(left * right);
    // Division by zero gives 0 here, not an infinity for checkedValue to judge.
    case '/': return right == 0 ? 0 : checkedValue(left / right);
    case '+': return checkedValue(left + right);
    default: return checkedValue(left - right);
  }
}

// One level of operators, left to right, as the text engine reduces it.
void reduce(std::vector<double>& values, std::vector<char>& ops, char a, char b) {
  for (size_t k = 0; k < ops.size();) {
    if (ops[k] != a && ops[k] != b) {
      ++k;
      continue;
    }
    // The result takes the left operand's place and k stays, because the next operator moves into
    // it: 10-4-3 becomes 6-3, then 3.
    values[k] = apply(ops[k], values[k], values[k + 1]);
    values.erase(values.begin() + static_cast<std::ptrdiff_t>(k) + 1);
    ops.erase(ops.begin() + static_cast<std::ptrdiff_t>(k));
  }
}

}  // namespace

std::optional<PlainArithmetic> PlainArithmetic::of(std::string_view text, const FormulaCharacterSets& characters) {
  for (char c : std::string_view("0123456789."))
    if (characters.isOperator(c) || characters.isQuote(c)) return std::nullopt;
  for (char c : std::string_view("+-*/"))
    if (!characters.isOperator(c)) return std::nullopt;
  PlainArithmetic plain;
  size_t i = 0;
  for (;;) {
    Term term;
    if (isFieldCodeAt(text, i)) {
      term.field = fieldCodeNumber(text, i);
      // Term uses field 0 to mark a literal, so a lower bound of 1 keeps the two apart.
      if (term.field < 1) return std::nullopt;
      i += kFieldCodeLength;
    } else {
      size_t start = i, digits = 0, points = 0;
      for (; i < text.size() && (isDigit(text[i]) || text[i] == '.'); ++i) (text[i] == '.' ? points : digits) += 1;
      // Signs, blanks and missing operands end here too: "5*-3" and "5+" find no digit after the
      // operator.
      if (digits == 0 || points > 1) return std::nullopt;
      term.value = numericValue(text.substr(start, i - start));
    }
    plain.terms_.push_back(term);
    if (i == text.size()) break;
    if (!isArithmetic(text[i])) return std::nullopt;
    plain.operators_.push_back(text[i++]);
  }
  // A single operand comes back from the text engine as it stood.
  if (plain.operators_.empty()) return std::nullopt;
  return plain;
}

std::optional<std::string> PlainArithmetic::evaluate(const FieldTable& fields,
                                                     const std::vector<std::string>& storedValues) const {
  std::vector<double> values;
  values.reserve(terms_.size());
  for (const Term& term : terms_) {
    if (term.field == 0) {
      values.push_back(term.value);
      continue;
    }
    // Field numbers start at 1, while storedValues starts at 0.
    if (term.field > fields.size() || static_cast<size_t>(term.field) > storedValues.size() ||
        fields[term.field].keyClass != 'N')
      return std::nullopt;
    std::optional<double> stored = storedNumber(storedValues[static_cast<size_t>(term.field) - 1]);
    if (!stored) return std::nullopt;  // a blank stands as the text BLANK
    std::optional<double> entered = enteredValue(*stored);
    if (!entered) return std::nullopt;
    values.push_back(*entered);
  }
  // reduce consumes its lists, and operators_ must survive for the next record.
  std::vector<char> ops = operators_;
  reduce(values, ops, '*', '/');
  reduce(values, ops, '+', '-');
  return computedResultText(values[0]);
}

}  // namespace kl
