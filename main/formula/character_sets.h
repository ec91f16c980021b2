#pragma once
// The three character sets of the formula language, from lines 3 to 5 of the start-up
// texts and extended by the program.
#include <string>
#include <string_view>
#include <vector>

namespace kl {

struct FormulaCharacterSets {
  std::string operators;   // split a bracket-free expression into operands
  std::string delimiters;  // word boundaries for names and keywords
  std::string quotes;      // decide whether a position lies inside a quoted text

  bool isOperator(char c) const { return operators.find(c) != std::string::npos; }
  bool isDelimiter(char c) const { return delimiters.find(c) != std::string::npos; }
  bool isQuote(char c) const { return quotes.find(c) != std::string::npos; }
};

// Line 3 + the double quote, line 4 + the bytes 1 to 8, line 5 + the bytes 0 to 8.
// Members the language cannot work without are added when the lines lack them, so a
// damaged message file cannot make formulas unreadable; without start-up texts the
// lines of the shipped message file are used.
FormulaCharacterSets formulaCharacterSets(const std::vector<std::string>& startupTexts);

}  // namespace kl
