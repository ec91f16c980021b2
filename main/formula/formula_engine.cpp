/*
 * Computes the value of a formula in internal form. A prepared form is tried first; where it gives
 * no result, the formula is worked out as text: field codes become literals, brackets are replaced
 * by their results from the inside out, a control command in square brackets is cut off, and the
 * remaining expression is reduced. An arithmetic failure turns into "0" and a flag rather than
 * reaching the caller of evaluateFormula. Prepared forms are kept by formula text for the next
 * evaluation.
 */
#include "main/formula/formula_engine.h"

#include "main/console/system_state.h"
#include "main/formula/arithmetic.h"
#include "main/formula/dates.h"
#include "main/formula/expression.h"
#include "main/formula/function_library.h"
#include "main/formula/internal_form.h"
#include "main/formula/number_text.h"
#include "main/storage/field_table.h"
#include "main/storage/field_values.h"
#include "platform/bytes.h"

namespace kl {

namespace {

// Where the bracketed control command starts: the first "[" with an even number of
// quote characters before it.
size_t commandStart(std::string_view text, const FormulaCharacterSets& sets) {
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (sets.isQuote(text[i]))
      quoted = !quoted;
    else if (!quoted && text[i] == '[')
      return i;
  }
  return std::string_view::npos;
}

}  // namespace

FormulaEngine::FormulaEngine(SystemState& state, const FieldTable& fields, std::vector<std::string>& storedValues,
                             MessageLine& messages)
    : state_(state),
      fields_(fields),
      values_(storedValues),
      messages_(messages),
      characters_(formulaCharacterSets(state.startupTexts)),
      random_(std::random_device{}()) {}

std::string FormulaEngine::fieldName(int fieldNumber) const {
  std::string name = fieldNumber >= 1 && fieldNumber <= fields_.size() ? trimRight(fields_[fieldNumber].name) : "";
  return name.empty() ? "- Code Line -" : name;
}

// A number outside the table counts as no text field, so its single-operand results are still
// checked for overflow.
bool FormulaEngine::isTextField(int fieldNumber) const {
  return fieldNumber >= 1 && fieldNumber <= fields_.size() && fields_[fieldNumber].keyClass == 'T';
}

std::string FormulaEngine::expression(std::string_view text, int fieldNumber) {
  return reduceExpression(text, characters_, isTextField(fieldNumber));
}

std::string FormulaEngine::fieldLiteral(int number) const {
  switch (number) {
    case kSystemDateCode: return std::to_string(dateNumberOf(state_.console.now().date));
    case kSystemTimeCode: {
      LocalDateTime now = state_.console.now();
      // Seconds since midnight: 15:45:00 gives 54000 + 2700 = 56700.
      return std::to_string(now.hour * 3600 + now.minute * 60 + now.second);
    }
    case kGlobalNumberCode: return formulaNumberText(state_.globalNumber);
    case kTerminalNumberCode: return std::to_string(state_.terminalNumber);
    default: break;
  }
  if (number < 1 || number > fields_.size() || static_cast<size_t>(number) > values_.size()) return "BLANK";
  const std::string& stored = values_[static_cast<size_t>(number) - 1];
  if (fields_[number].keyClass == 'N') {
    std::optional<double> value = storedNumber(stored);
    return value ? formulaNumberText(*value) : "BLANK";
  }
  std::string value = trimRight(stored);
  if (value.empty()) return "BLANK";
  // Every quote of the value, its first and last character included, so that a value
  // that begins or ends with a quote cannot unbalance the quotes of the formula.
  for (char& c : value)
    if (c == '"') c = kInnerQuote;
  // The quotes keep operators and brackets within the value from being read as part of the
  // formula.
  return '"' + value + '"';
}

std::string FormulaEngine::substituteFields(std::string_view internalForm) const {
  std::string out;
  for (size_t i = 0; i < internalForm.size();) {
    if (isFieldCodeAt(internalForm, i)) {
      out += fieldLiteral(fieldCodeNumber(internalForm, i));
      i += kFieldCodeLength;
    } else {
      out += internalForm[i++];
    }
  }
  return out;
}

// Each pass takes the last "(" before the first ")", which is the innermost pair, and puts its
// result in its place. Without a complete pair the text stays as it is.
bool FormulaEngine::resolveBrackets(std::string& text, int fieldNumber) {
  bool failed = false;
  // Every pass removes a "(", but results may bring new ones; the bound keeps a
  // formula that keeps producing brackets from running forever.
  for (size_t passes = 0; passes < 4 * text.size() + 16; ++passes) {
    size_t open = std::string::npos, close = std::string::npos;
    bool quoted = false;
    size_t commandEnd = std::string::npos;  // inside a [...] control command until here
    for (size_t i = 0; i < text.size(); ++i) {
      char c = text[i];
      if (characters_.isQuote(c)) {
        quoted = !quoted;
      } else if (quoted) {
        continue;
      } else if (commandEnd != std::string::npos) {
        if (i >= commandEnd) commandEnd = std::string::npos;
      } else if (c == '[') {
        // With no "]" the search gives npos, which also means "not in a command", so brackets
        // after it count again.
        commandEnd = text.find(']', i);  // brackets in a message are text
      } else if (c == '(') {
        open = i;
        // Skipped because a byte of the code could equal a quote or bracket character.
        i += 2;  // the function code
      } else if (c == ')') {
        close = i;
        break;
      }
    }
    if (open == std::string::npos || close == std::string::npos || close < open) return failed;
    std::string_view content = std::string_view(text).substr(open + 1, close - open - 1);
    // Low byte first: bytes 5 and 1 give 5 + 256 = 261. Code 0, or a content too short for a code,
    // is a plain bracket.
    int code = content.size() >= 2 ? static_cast<uint8_t>(content[0]) | (static_cast<uint8_t>(content[1]) << 8) : 0;
    std::string_view arguments = content.substr(std::min<size_t>(2, content.size()));
    // A failure inside a bracket makes that bracket's result "0"; the rest of the
    // formula goes on with it (If(1=2,(10^400),5) is still 5).
    std::string result;
    try {
      result = code == 0 ? expression(arguments, fieldNumber)
                         : callFunction(code - kFunctionCodeBase, arguments, fieldNumber);
    } catch (const ArithmeticFailure& failure) {
      result = finishFailure(failure.overflow, fieldNumber);
      failed = true;
    }
    if (result.empty()) result = "\"BLANK\"";
    // The length may change here, so the next pass scans from the start again.
    text.replace(open, close - open + 1, result);
  }
  return failed;
}

ControlOutcome FormulaEngine::controlCommand(std::string_view command, int fieldNumber) {
  ControlOutcome outcome;
  std::string inner(command.size() >= 2 ? command.substr(1, command.size() - 2) : std::string_view());
  // Only for comparing; inner keeps the typed case for the message. RUN and CLEARFIELDS must match
  // whole, so "[RUNNING]" is a message.
  std::string upper = upperCase(inner);
  if (upper == "RUN") {
    outcome.run = true;
  } else if (upper == "CLEARFIELDS") {
    outcome.clearFields = true;
  } else if (upper.starts_with("DELAY")) {
    double delay = roundHalfEven(numericValue(std::string_view(inner).substr(5)));
    if (delay >= 1 && delay <= 32767) {
      outcome.delay = static_cast<int>(delay);
    } else {
      messages_.show(
          {{true, "The delay time in \"" + fieldName(fieldNumber) + "\" is outside system limits OK!", 2000}});
      outcome.delay = 1000;
    }
  } else if (upper.starts_with("DISABLE")) {
    size_t first = inner.find('"');
    size_t second = first == std::string::npos ? first : inner.find('"', first + 1);
    if (second != std::string::npos) outcome.disableText = inner.substr(first + 1, second - first - 1);
  } else {
    // "BEEP Wrong code CURSOR Price" sets beep, looks up the field Price and leaves " Wrong code "
    // as the message.
    std::string message = inner;
    if (upper.starts_with("BEEP")) {
      outcome.beep = true;
      message.erase(0, 4);
    }
    size_t cursor = upperCase(message).find("CURSOR");
    if (cursor != std::string::npos) {
      std::string target = upperCase(trim(message.substr(cursor + 6)));
      // Stays 0 when no field has the name; of equal names the first wins.
      outcome.cursorField = 0;
      for (int f = 1; f <= fields_.size(); ++f) {
        if (upperCase(trimRight(fields_[f].name)) == target) {
          outcome.cursorField = f;
          break;
        }
      }
      message.erase(cursor);
    }
    outcome.message = message;
  }
  return outcome;
}

// Only an overflow is reported; a division by zero becomes "0" without a message.
std::string FormulaEngine::finishFailure(bool overflow, int fieldNumber) {
  if (overflow)
    messages_.show(
        {{true, "The derived value of \"" + fieldName(fieldNumber) + "\" is outside the system limits.", 2000},
         {true, "The field value is now zero.", 1000}});
  return "0";
}

// The few recent formulas are compared before the map is searched. A formula that cannot be
// prepared is kept too, as an empty optional, so it is not tried again. The reference returned
// holds only until a later call empties the map.
const std::optional<PreparedFormula>& FormulaEngine::prepared(std::string_view internalForm) {
  constexpr size_t kPreparedLimit = 512;  // procedures and forms hold far fewer formulas
  for (const RecentFormula& r : recent_)
    if (r.formula && r.text == internalForm) return *r.formula;
  auto found = prepared_.find(internalForm);
  if (found == prepared_.end()) {
    if (prepared_.size() >= kPreparedLimit) {
      prepared_.clear();
      // These entries point into the map just emptied and must go with it.
      recent_ = {};
    }
    found = prepared_.emplace(internalForm, PreparedFormula::of(internalForm, characters_)).first;
  }
  RecentFormula& r = recent_[nextRecent_];
  nextRecent_ = (nextRecent_ + 1) % recent_.size();
  r.text.assign(internalForm);
  r.formula = &found->second;
  return found->second;
}

// Empty when the prepared form gives no number; there is no fall back to the text route here, and
// an ArithmeticFailure is not caught.
std::optional<double> FormulaEngine::numberResult(std::string_view internalForm, int fieldNumber) {
  const std::optional<PreparedFormula>& formula = prepared(internalForm);
  return formula ? formula->evaluateNumber(*this, fieldNumber) : std::nullopt;
}

FormulaResult FormulaEngine::evaluateFormula(std::string_view internalForm, int fieldNumber) {
  FormulaResult r;
  std::string& result = r.text;
  try {
    if (const std::optional<PreparedFormula>& formula = prepared(internalForm)) {
      if (std::optional<std::string> text = formula->evaluate(*this, fieldNumber)) {
        // Returned as it stands, past the quote and blank handling below, with no control command.
        r.text = std::move(*text);
        return r;
      }
    }
    std::string text = substituteFields(internalForm);
    r.failed = resolveBrackets(text, fieldNumber);
    if (text.empty()) text = "\"BLANK\"";
    // Searched after the brackets are resolved, so that a command brought in by a bracket's result
    // is found too. It must be cut off before the expression is reduced.
    size_t command = commandStart(text, characters_);
    if (command != std::string::npos) {
      r.control = controlCommand(std::string_view(text).substr(command), fieldNumber);
      text.erase(command);
    }
    result = expression(text, fieldNumber);
  } catch (const ArithmeticFailure& failure) {
    result = finishFailure(failure.overflow, fieldNumber);
    r.failed = true;
  }
  // The order matters: the outer quotes go first and inner quotes are restored last, or a value's
  // own quote at either end would be stripped. An empty formula, made "BLANK" in quotes above,
  // ends as a single blank.
  if (!result.empty() && result.front() == '"') result.erase(0, 1);
  if (!result.empty() && result.back() == '"') result.pop_back();
  if (upperCase(result) == "BLANK") result = " ";
  for (char& c : result)
    if (c == kInnerQuote) c = '"';
  return r;
}

// For text without field codes or brackets to resolve: neither is handled here, and quotes around
// a text result stay.
FormulaResult FormulaEngine::evaluateExpression(std::string_view text, int fieldNumber) {
  FormulaResult r;
  try {
    r.text = expression(text, fieldNumber);
  } catch (const ArithmeticFailure& failure) {
    r.text = finishFailure(failure.overflow, fieldNumber);
    r.failed = true;
  }
  return r;
}

}  // namespace kl
