/*
 * Keeps a form's fields and system entries in one vector, with fieldCount_ marking where the
 * fields end. Entry numbers are vector positions plus one, so the order of adding decides them.
 */
#include "main/storage/field_table.h"

#include "platform/bytes.h"

namespace kl {

void FieldTable::addField(FieldDescriptor field) {
  // Goes in front of any system entries, whose numbers would then move up by one.
  entries_.insert(entries_.begin() + fieldCount_, std::move(field));
  ++fieldCount_;
}

void FieldTable::addSystemEntry(std::string_view name) {
  FieldDescriptor entry;
  entry.name = name;
  entry.typeName = "INTEGER";
  entry.keyClass = 'N';
  entry.displayWidth = 19;
  entries_.push_back(std::move(entry));
}

void FieldTable::addRecordSystemEntries() {
  addSystemEntry("CUR_FLD");
  addSystemEntry("SEQUENCE");
  addSystemEntry("RECORD NUMBER");
}

void FieldTable::cutBack(int size) {
  if (size < 0 || size >= this->size()) return;
  entries_.resize(static_cast<size_t>(size));
  // With 5 fields and 3 system entries, a cut to 6 keeps fieldCount_ at 5, a cut to 3 lowers it to
  // 3.
  if (fieldCount_ > size) fieldCount_ = size;
}

namespace {

char folded(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Compared as upper-cased texts are, without making them: every PRINT and formula
// looks its names up here.
bool sameFolded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (folded(a[i]) != folded(b[i])) return false;
  return true;
}

}  // namespace

int FieldTable::find(std::string_view name) const {
  // For an all-blank name npos + 1 wraps to 0 and wanted is empty.
  std::string_view wanted = name.substr(0, name.find_last_not_of(' ') + 1);
  for (size_t i = 0; i < entries_.size(); ++i)
    if (sameFolded(entries_[i].name, wanted)) return static_cast<int>(i + 1);
  return 0;
}

}  // namespace kl
