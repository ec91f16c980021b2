#include "main/formula/expression.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "main/formula/arithmetic.h"
#include "main/formula/internal_form.h"
#include "main/formula/number_text.h"
#include "platform/bytes.h"

namespace kl {

namespace {

// A computed number's text is only wanted when it meets a text: it is made then.
Operand numberOperand(double value, bool negative = false) {
  Operand op;
  op.type = 'N';
  op.value = checkedValue(value);
  op.negative = negative;
  op.computed = true;
  return op;
}

std::string textOf(const Operand& op) { return op.computed ? formulaNumberText(op.value) : op.text; }

Operand truth(bool value) { return numberOperand(value ? -1 : 0); }

std::string orderingText(const Operand& op) {
  std::string text = textOf(op);
  return text == "BLANK" ? " " : upperCase(text);
}

// Byte-wise, a text that is the start of a longer one coming first.
int compareTexts(const std::string& a, const std::string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    auto x = static_cast<uint8_t>(a[i]), y = static_cast<uint8_t>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

bool equal(const Operand& left, const Operand& right) {
  if (right.type == 'N') return left.value == right.value;
  return upperCase(textOf(left)) == upperCase(textOf(right));
}

// -1, 0 or 1 for the ordering comparisons.
int order(const Operand& left, const Operand& right) {
  if (left.type == 'N' && right.type == 'N') return left.value < right.value ? -1 : left.value > right.value ? 1 : 0;
  return compareTexts(orderingText(left), orderingText(right));
}

Operand power(const Operand& left, const Operand& right) {
  double exponent = right.negative ? -right.value : right.value;
  if (left.value == 0 && exponent < 0) throw ArithmeticFailure{false};  // division by zero
  return numberOperand(std::pow(left.value, exponent), left.negative);
}

Operand logical(char op, const Operand& left, const Operand& right) {
  int32_t a = checkedLong(left.value), b = checkedLong(right.value);
  int32_t r = op == kAnd ? a & b : op == kOr ? a | b : op == kXor ? a ^ b : op == kEqv ? ~(a ^ b) : ~a | b;
  return numberOperand(r);
}

Operand arithmetic(char op, const Operand& left, const Operand& right) {
  switch (op) {
    case '*': return numberOperand(left.value * right.value);
    case '/':
      if (right.value == 0) return right.text == "BLANK" ? left : numberOperand(0);
      return numberOperand(left.value / right.value);
    case '+': return numberOperand(left.value + right.value);
    case '-': return numberOperand(left.value - right.value);
    case '=': return truth(equal(left, right));
    case kNotEqual: return truth(!equal(left, right));
    case '>': return truth(order(left, right) > 0);
    case '<': return truth(order(left, right) < 0);
    case kGreaterOrEqual: return truth(order(left, right) >= 0);
    case kLessOrEqual: return truth(order(left, right) <= 0);
    default: return logical(op, left, right);
  }
}

}  // namespace

// The text of a computed result; the plain decimal form stands in for an exponent, and
// a plain decimal that cannot hold the number is an overflow.
std::string computedResultText(double value) {
  checkedValue(value);
  std::string text = numberText(value);
  if (text.size() < 2 || text.find('D') == std::string::npos) return text;
  std::string plain = plainDecimal(value);
  bool fraction = plain.starts_with(".") || plain.starts_with("-.");
  if ((plain.size() > 14 && !fraction) || plain == ".00000000000000" || plain == "-.00000000000000")
    throw ArithmeticFailure{true};
  return plain;
}

double computedResultNumber(double value) {
  if (checkedValue(value) == 0) return 0;  // the text " 0" reads as zero without a sign
  if (std::optional<double> read = numberTextValue(value)) return *read;
  return numericValue(computedResultText(value));
}

void checkComputedResult(double value) {
  if (needsExponent(checkedValue(value))) computedResultText(value);
}

std::string reduceExpression(std::string_view input, const FormulaCharacterSets& characters, bool textField) {
  std::string_view text = input;
  std::string tail;
  size_t quotes = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (characters.isQuote(text[i])) {
      ++quotes;
    } else if (text[i] == '[' && quotes % 2 == 0) {
      tail = text.substr(i);
      text = text.substr(0, i);
      break;
    }
  }
  std::string work = text.starts_with("+") ? std::string(text) : "+" + std::string(text);

  // Operator k stands between operand k - 1 and operand k; operator 0 is the leading "+".
  std::vector<char> ops;
  std::vector<Operand> operands;
  std::string current;
  bool negative = false, quoted = false;
  for (size_t i = 0; i < work.size(); ++i) {
    char c = work[i];
    if (c == '"') quoted = !quoted;
    if (c == '"' || quoted || !characters.isOperator(c)) {
      current += c;
      continue;
    }
    if (!ops.empty()) operands.push_back(typedOperand(current, negative));
    ops.push_back(c);
    current.clear();
    negative = i + 1 < work.size() && work[i + 1] == '-';
    if (negative) ++i;
  }
  operands.push_back(typedOperand(current, negative));

  if (operands.size() == 1) {
    if (!textField) checkComputedResult(operands[0].value);
    return std::string(input);
  }
  return computedResultText(reduceOperands(operands, ops).value) + tail;
}

namespace {

// The comparison and logic levels, each an operator of its own, after + and -.
constexpr char kLaterLevels[] = {'=', '>', '<', kGreaterOrEqual, kLessOrEqual, kNotEqual, kAnd, kOr, kXor, kEqv, kImp};

// Minus signs are taken into the operands after the powers and before every other level.
void applySigns(std::vector<Operand>& operands) {
  for (Operand& op : operands) {
    if (!op.negative) continue;
    op.negative = false;
    if (op.type == 'N')
      op = numberOperand(-op.value);
    else
      op.value = -op.value;
  }
}

bool reducedByArithmetic(char op) {
  return op == '*' || op == '/' || op == '+' || op == '-' ||
         std::find(std::begin(kLaterLevels), std::end(kLaterLevels), op) != std::end(kLaterLevels);
}

}  // namespace

Operand reduceOperands(std::vector<Operand>& operands, std::vector<char>& ops) {
  // Two operands meet at their operator's level alone: "total + field", the commonest
  // formula of a loop, skips the walk through every level.
  if (operands.size() == 2 && reducedByArithmetic(ops[1])) {
    applySigns(operands);
    return arithmetic(ops[1], operands[0], operands[1]);
  }
  auto reduce = [&](auto applies, auto apply) {
    for (size_t k = 1; k < operands.size();) {
      if (!applies(ops[k])) {
        ++k;
        continue;
      }
      operands[k - 1] = apply(ops[k], operands[k - 1], operands[k]);
      operands.erase(operands.begin() + static_cast<std::ptrdiff_t>(k));
      ops.erase(ops.begin() + static_cast<std::ptrdiff_t>(k));
    }
  };
  auto is = [](char a, char b = 0) { return [a, b](char c) { return c == a || (b != 0 && c == b); }; };

  reduce(is('^'), [](char, const Operand& l, const Operand& r) { return power(l, r); });
  applySigns(operands);
  reduce(is('*', '/'), arithmetic);
  reduce(is('+', '-'), arithmetic);
  for (char op : kLaterLevels) reduce(is(op), arithmetic);
  return operands[0];
}

}  // namespace kl
