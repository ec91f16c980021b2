#pragma once
// Turning the formula a user typed into the internal form kept while a form is open.
#include <string>
#include <string_view>
#include <vector>

#include "main/formula/character_sets.h"

namespace kl {

class FieldTable;

// The field names, longest first (equal lengths in field order), and their codes.
struct OrderedFieldNames {
  std::vector<std::string> names;  // upper case, trailing blanks removed
  std::vector<std::string> codes;
};
// Every named entry of the table, the system entries included.
OrderedFieldNames orderFieldNames(const FieldTable& fields);

struct TranslationTables {
  const OrderedFieldNames& names;
  const std::vector<std::string>& functionNames;  // 1..52 in table order
  const FormulaCharacterSets& characters;
  std::string_view namePrefix = {};  // removed from the front of names that begin with it
};

// Changes the formula text in place into its internal form.
void translateFormula(std::string& formula, const TranslationTables& tables);

}  // namespace kl
