#pragma once
// The function library: one call of a built-in function, with its evaluated arguments
// and what the functions share. FormulaEngine::callFunction, the library's entry, is
// built here; each group of functions has a file of its own. Used by the library only.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "main/formula/formula_engine.h"

namespace kl {

struct Settings;

class FunctionCall {
 public:
  FunctionCall(FormulaEngine& engine, int fieldNumber, std::vector<std::string> arguments)
      : engine_(engine), field_(fieldNumber), args_(std::move(arguments)) {}

  size_t count() const { return args_.size(); }
  // Argument i (from 0); missing arguments are empty.
  const std::string& arg(size_t i) const;
  // Its value as a number: a number or quoted number, else 0.
  double number(size_t i) const;
  double rounded(size_t i) const;
  // "BLANK", bare or quoted.
  bool isBlank(size_t i) const;
  // The formula's own field as a literal: a quoted text, a number text, or "BLANK".
  std::string ownValue() const;

  const Settings& settings() const;
  FormulaEngine& engine() { return engine_; }
  const LookupTable& lookups() const { return engine_.lookups; }
  int randomBetween(int low, int high);

 private:
  FormulaEngine& engine_;
  int field_;
  std::vector<std::string> args_;
};

// Stands for a double quote inside a text value while the formula is worked out, so that a
// value holding quotes cannot unbalance the formula's own; the result gets them back.
inline constexpr char kInnerQuote = '\x7F';
// A text result as the formula's text holds it: in quotes, its own quotes stood for.
std::string quoted(std::string_view text);
// The first and last characters removed, unchecked.
std::string unquoted(std::string_view text);

}  // namespace kl
