#pragma once
// The open form's fields 1..n in definition order, followed by the system entries
// ("CUR_FLD", "SEQUENCE", "RECORD NUMBER" for a form opened for its records).
#include <string_view>
#include <vector>

#include "main/storage/field_descriptor.h"

namespace kl {

class FieldTable {
 public:
  // The form's own fields; add them all before the system entries.
  void addField(FieldDescriptor field);
  // A system entry: type "INTEGER", key class 'N', display width 19, nothing stored.
  void addSystemEntry(std::string_view name);
  // The three system entries of a form opened for its records.
  void addRecordSystemEntries();
  // Drops the entries after the first `size` (a procedure run lets go of a loop's form).
  void cutBack(int size);

  int fieldCount() const { return fieldCount_; }                  // n
  int size() const { return static_cast<int>(entries_.size()); }  // n + system entries

  // 1-based; throws std::out_of_range outside 1..size().
  FieldDescriptor& operator[](int number) { return entries_.at(static_cast<size_t>(number - 1)); }
  const FieldDescriptor& operator[](int number) const { return entries_.at(static_cast<size_t>(number - 1)); }

  // The number of the entry with this name (upper/lower case and trailing blanks
  // ignored), 0 when there is none.
  int find(std::string_view name) const;

 private:
  std::vector<FieldDescriptor> entries_;
  int fieldCount_ = 0;
};

}  // namespace kl
