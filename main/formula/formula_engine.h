#pragma once
// Evaluating translated formulas against the record in memory. Everything is done on
// texts: each intermediate result is written back into the formula as a number text
// or a quoted text before evaluation goes on.
#include <array>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "main/formula/character_sets.h"
#include "main/formula/control_outcome.h"
#include "main/formula/message_line.h"
#include "main/formula/prepared_formula.h"

namespace kl {

class FieldTable;
struct SystemState;

// Row = relationship, column = looked-up field, both from 1; filled by the field
// controls, read by "Lookup".
using LookupTable = std::vector<std::vector<std::string>>;

// What one evaluation gives back.
struct FormulaResult {
  std::string text{};
  // An arithmetic failure made the failing expression "0" (the derivation error).
  bool failed = false;
  ControlOutcome control{};  // the formula's control command; a bare expression has none
};

class FormulaEngine {
 public:
  // storedValues[f - 1] is the stored value of field f: text space-padded, a number
  // as its 8-byte double or 8 blanks.
  FormulaEngine(SystemState& state, const FieldTable& fields, std::vector<std::string>& storedValues,
                MessageLine& messages);

  // Evaluates a formula in internal form; fieldNumber is the field whose formula it is
  // (0, or a field without a name, for a procedure code line).
  FormulaResult evaluateFormula(std::string_view internalForm, int fieldNumber);
  // The value numericValue would read from evaluateFormula's result text, when a prepared
  // formula gives it without the text; nothing when evaluateFormula must be called.
  std::optional<double> numberResult(std::string_view internalForm, int fieldNumber);
  // One bracket-free expression.
  FormulaResult evaluateExpression(std::string_view expression, int fieldNumber);
  // Function number k with its argument text; numbers outside 1..52 return the text.
  std::string callFunction(int number, std::string_view arguments, int fieldNumber);

  LookupTable lookups;

  const FieldTable& fields() const { return fields_; }
  std::vector<std::string>& storedValues() { return values_; }
  const FormulaCharacterSets& characters() const { return characters_; }
  // Seeds the generator behind "Random" (tests want repeatable runs).
  void seedRandom(unsigned seed) { random_.seed(seed); }

 private:
  friend class FunctionCall;

  std::string substituteFields(std::string_view internalForm) const;
  // The literal a field code stands for: "BLANK", a quoted text or a number text.
  std::string fieldLiteral(int number) const;
  // True when a bracket failed and became "0".
  bool resolveBrackets(std::string& text, int fieldNumber);
  ControlOutcome controlCommand(std::string_view command, int fieldNumber);
  std::string expression(std::string_view text, int fieldNumber);
  std::string finishFailure(bool overflow, int fieldNumber);
  std::string fieldName(int fieldNumber) const;
  bool isTextField(int fieldNumber) const;
  // The formula as a prepared formula, read the first time it is evaluated: a loop
  // evaluates the same few formulas for every record.
  const std::optional<PreparedFormula>& prepared(std::string_view internalForm);
  // Looked up by the formula's text without copying it.
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };

  SystemState& state_;
  const FieldTable& fields_;
  std::vector<std::string>& values_;
  MessageLine& messages_;
  FormulaCharacterSets characters_;
  std::mt19937 random_;
  std::unordered_map<std::string, std::optional<PreparedFormula>, TextHash, std::equal_to<>> prepared_;
  // The two formulas looked up last, by their text, with where they stand in prepared_
  // (which keeps its entries where they are until it is cleared): a loop's body evaluates
  // one or two formulas per record, found again without hashing their texts.
  struct RecentFormula {
    std::string text;
    const std::optional<PreparedFormula>* formula = nullptr;
  };
  std::array<RecentFormula, 2> recent_;
  size_t nextRecent_ = 0;
};

}  // namespace kl
