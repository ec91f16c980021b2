#pragma once
// The statements of a loaded procedure, 1-based, each with the line of the procedure text
// it came from (every error report quotes it) and its compiled flag: statements that take
// formulas are translated on their first execution and the translation replaces their text.
#include <string>
#include <vector>

#include "main/procedures/statement_text.h"

namespace kl {

enum StatementPreparation : int {
  kNotPrepared = 0,
  kPreparedFormula = 1,     // an IF condition, or a command whose arguments are translated
  kPreparedAssignment = 2,  // name "=" formula, translated
};

class StatementTable {
 public:
  StatementTable() = default;
  explicit StatementTable(std::vector<Statement> statements);

  int count() const { return static_cast<int>(items_.size()); }
  // Statement i (1..count); out of range gives an empty text and line 0.
  const std::string& text(int i) const;
  int line(int i) const;
  int compiled(int i) const;
  // Replaces the text of statement i by its prepared form.
  void prepare(int i, std::string text, int compiled);

 private:
  struct Item {
    std::string text;
    int line = 0;
    int compiled = kNotPrepared;
  };
  const Item* at(int i) const;

  std::vector<Item> items_;
};

}  // namespace kl
