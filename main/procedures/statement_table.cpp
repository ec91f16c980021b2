/*
 * Keeps the statements in a vector and turns the callers' 1-based numbers into positions, with
 * at() as the one range check behind the readers and prepare().
 */
#include "main/procedures/statement_table.h"

namespace kl {

StatementTable::StatementTable(std::vector<Statement> statements) {
  items_.reserve(statements.size());
  for (Statement& s : statements) items_.push_back({std::move(s.text), s.line, kNotPrepared});
}

const StatementTable::Item* StatementTable::at(int i) const {
  return i >= 1 && i <= count() ? &items_[static_cast<size_t>(i) - 1] : nullptr;
}

const std::string& StatementTable::text(int i) const {
  // The caller gets a reference, so the empty text for a number out of range must outlive the
  // call.
  static const std::string none;
  const Item* item = at(i);
  return item ? item->text : none;
}

int StatementTable::line(int i) const {
  const Item* item = at(i);
  return item ? item->line : 0;
}

int StatementTable::compiled(int i) const {
  const Item* item = at(i);
  return item ? item->compiled : kNotPrepared;
}

void StatementTable::prepare(int i, std::string text, int compiled) {
  // A number out of range changes nothing.
  if (!at(i)) return;
  Item& item = items_[static_cast<size_t>(i) - 1];
  item.text = std::move(text);
  item.compiled = compiled;
}

}  // namespace kl
