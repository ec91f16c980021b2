/*
 * Builds the operator, delimiter and quote sets and the lookup table made from them. The texts are
 * completed first and indexed last, so a later change to a text needs another call of index.
 */
#include "main/formula/character_sets.h"

namespace kl {

namespace {

// The lines as the shipped message file has them, for a program that read none.
constexpr const char* kStandardLines[] = {"", "+-*/^=<>", " +-*/^=<>(),\"[]%"};

std::string line(const std::vector<std::string>& texts, size_t number) {
  // With fewer than five texts, all three lines come from the standard set.
  if (texts.size() < 5) return kStandardLines[number - 3];
  return texts[number - 1];
}

void addMissing(std::string& set, std::string_view required) {
  for (char c : required)
    if (set.find(c) == std::string::npos) set += c;
}

}  // namespace

FormulaCharacterSets formulaCharacterSets(const std::vector<std::string>& startupTexts) {
  // The length is given because the text begins with a zero byte, where a plain conversion would
  // stop.
  static const std::string kCodes = std::string("\0\1\2\3\4\5\6\7\10", 9);
  FormulaCharacterSets sets;
  sets.quotes = line(startupTexts, 3) + '"';
  // Byte 0 is left out here: it delimits but is no operator.
  sets.operators = line(startupTexts, 4) + kCodes.substr(1);
  addMissing(sets.operators, "+-*/^=<>");
  sets.delimiters = line(startupTexts, 5) + kCodes;
  addMissing(sets.delimiters, " (),\"");
  // Makes each operator a delimiter as well, so this must follow the completion of the operators.
  addMissing(sets.delimiters, sets.operators);
  sets.index();
  return sets;
}

void FormulaCharacterSets::index() {
  kinds.fill(0);
  for (char c : operators) kinds[static_cast<uint8_t>(c)] |= kOperator;
  for (char c : delimiters) kinds[static_cast<uint8_t>(c)] |= kDelimiter;
  for (char c : quotes) kinds[static_cast<uint8_t>(c)] |= kQuote;
}

}  // namespace kl
