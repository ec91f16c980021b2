/*
 * Carries out one built-in function call found in a formula. The argument text is split at its
 * commas, and for every function but If each argument is evaluated before a FunctionCall is built
 * around them. Default and Lookup are answered here, because they need the field's own value or
 * the lookup table; other numbers are offered to the text, number and date groups in turn. Results
 * are texts that go back into the formula, so text values must be quoted.
 */
#include "main/formula/function_library.h"

#include <random>

#include "main/console/system_state.h"
#include "main/formula/arithmetic.h"
#include "main/formula/date_functions.h"
#include "main/formula/function_names.h"
#include "main/formula/number_functions.h"
#include "main/formula/number_text.h"
#include "main/formula/text_functions.h"

namespace kl {

namespace {

// At every comma with an even number of double quotes before it.
std::vector<std::string> splitArguments(std::string_view text) {
  // Starting with one entry means empty text gives one empty argument, and "a,,b" gives three with
  // the middle one empty.
  std::vector<std::string> args(1);
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (c == ',' && !quoted)
      args.emplace_back();
    else
      args.back() += c;
  }
  return args;
}

bool isNumberCharacters(std::string_view text) {
  return text.find_first_not_of("+- 0123456789.") == std::string_view::npos;
}

}  // namespace

const std::string& FunctionCall::arg(size_t i) const {
  // Static, so that the reference handed back for a missing argument outlives the call.
  static const std::string kMissing;
  return i < args_.size() ? args_[i] : kMissing;
}

double FunctionCall::number(size_t i) const { return typedOperand(arg(i)).value; }

double FunctionCall::rounded(size_t i) const { return roundHalfEven(number(i)); }

bool FunctionCall::isBlank(size_t i) const { return arg(i) == "BLANK" || arg(i) == "\"BLANK\""; }

std::string FunctionCall::ownValue() const { return engine_.fieldLiteral(field_); }

const Settings& FunctionCall::settings() const { return engine_.state_.settings; }

// Both ends can be drawn, and low must not exceed high. The generator belongs to the engine, so a
// seeded engine repeats its draws.
int FunctionCall::randomBetween(int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(engine_.random_);
}

std::string quoted(std::string_view text) {
  std::string out = '"' + std::string(text) + '"';
  // The bounds leave out the first and last characters, which are the enclosing quotes just added.
  for (size_t i = 1; i + 1 < out.size(); ++i)
    if (out[i] == '"') out[i] = kInnerQuote;
  return out;
}

std::string unquoted(std::string_view text) {
  return text.size() >= 2 ? std::string(text.substr(1, text.size() - 2)) : std::string();
}

std::string FormulaEngine::callFunction(int number, std::string_view arguments, int fieldNumber) {
  if (number < 1 || number > kFunctionCount) return std::string(arguments);
  std::vector<std::string> args = splitArguments(arguments);

  if (number == kIf) {
    // Arguments are evaluated only as far as they are needed; an odd last one is the
    // default, as if a true condition stood before it.
    if (args.size() % 2 == 1) args.insert(args.end() - 1, "-1");
    std::string result, tail;
    // Conditions and values stand in pairs. With c,v,d the default d has become the pair -1,d, so
    // it is reached only when c is not true.
    for (size_t i = 0; i + 1 < args.size(); i += 2) {
      if (expression(args[i], fieldNumber) != "-1") continue;
      std::string value = args[i + 1];
      // Only the part before "[" is an expression. The rest, as "[X]" in "2+3[X]", is kept aside
      // unevaluated and joined on again at the end.
      size_t bracket = value.find('[');
      if (bracket != std::string::npos) {
        tail = value.substr(bracket);
        value.erase(bracket);
      }
      result = expression(value, fieldNumber);
      break;
    }
    // When no condition held, or the chosen value came out empty, the field keeps what it has.
    if (result.empty()) result = fieldLiteral(fieldNumber);
    // Only the characters are checked, so an empty result also passes as a number. A bare BLANK
    // becomes a quoted one here, which isBlank accepts too.
    if (!isNumberCharacters(result) && !result.starts_with("\"")) result = quoted(result);
    return result + tail;
  }

  for (std::string& arg : args) arg = expression(arg, fieldNumber);
  FunctionCall call(*this, fieldNumber, std::move(args));
  if (number == kDefault) {
    std::string own = call.ownValue();
    return own == "BLANK" ? call.arg(0) : own;
  }
  if (number == kLookup) {
    if (call.count() < 2) return "";
    // Rounding is half to even, so row 2.5 means row 2. The ranges are checked while the values
    // are still doubles, because converting a negative or huge one to size_t would be undefined.
    double row = call.rounded(0), column = call.rounded(1);
    if (row < 1 || row > static_cast<double>(lookups.size())) return "BLANK";
    const std::vector<std::string>& entries = lookups[static_cast<size_t>(row) - 1];
    if (column < 1 || column > static_cast<double>(entries.size())) return "BLANK";
    const std::string& entry = entries[static_cast<size_t>(column) - 1];
    return entry.empty() ? "BLANK" : quoted(entry);
  }
  // A group returns nothing for a number it does not handle, which passes the call on to the next
  // one.
  if (auto result = textFunction(number, call)) return *result;
  if (auto result = numberFunction(number, call)) return *result;
  if (auto result = dateFunction(number, call)) return *result;
  return std::string(arguments);
}

}  // namespace kl
