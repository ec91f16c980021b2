#pragma once
// The three character sets of the formula language, from lines 3 to 5 of the start-up
// texts and extended by the program.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kl {

struct FormulaCharacterSets {
  std::string operators;   // split a bracket-free expression into operands
  std::string delimiters;  // word boundaries for names and keywords
  std::string quotes;      // decide whether a position lies inside a quoted text

  bool isOperator(char c) const { return (kinds[static_cast<uint8_t>(c)] & kOperator) != 0; }
  bool isDelimiter(char c) const { return (kinds[static_cast<uint8_t>(c)] & kDelimiter) != 0; }
  bool isQuote(char c) const { return (kinds[static_cast<uint8_t>(c)] & kQuote) != 0; }

  // Each character's sets, from the three texts: every character of every formula is
  // looked up, so a table beats searching the texts.
  void index();
  static constexpr uint8_t kOperator = 1, kDelimiter = 2, kQuote = 4;
  std::array<uint8_t, 256> kinds{};
};

// Line 3 + the double quote, line 4 + the bytes 1 to 8, line 5 + the bytes 0 to 8.
// Members the language cannot work without are added when the lines lack them, so a
// damaged message file cannot make formulas unreadable; without start-up texts the
// lines of the shipped message file are used.
FormulaCharacterSets formulaCharacterSets(const std::vector<std::string>& startupTexts);

}  // namespace kl
