#pragma once
// The run-time field table of a procedure run, with the value of every entry beside it.
// In order: the input form's fields ("INPUT." + name) with CUR_FLD and FUN_KEY, the nine
// system variables, the output variables of the layout, the variables of DECLARE
// VARIABLES blocks as they run, and the fields of the forms FOR loops open. A text entry
// holds its text (a length of -1 means unlimited), a numeric entry its 8-byte double or 8
// blanks. The formula engine reads and translates against this table.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "main/storage/field_table.h"

namespace kl {

constexpr int kUnlimitedText = -1;

// Where the nine system variables stand in the table.
struct SystemVariables {
  int pageNumber = 0, bottomMargin = 0, output = 0, filePos = 0, fileLen = 0, foundFile = 0, progDir = 0, fileDate = 0,
      fileTime = 0;
};

struct RunFields {
  FieldTable table;
  std::vector<std::string> values;  // entry f at values[f - 1]
  SystemVariables system;

  int size() const { return table.size(); }
  // Appends an entry; returns its number.
  int add(FieldDescriptor entry, std::string value);
  void cutBack(int size);
  int find(std::string_view name) const { return table.find(name); }
  const FieldDescriptor& operator[](int f) const { return table[f]; }
  bool isEntry(int f) const { return f >= 1 && f <= size(); }

  std::string& value(int f) { return values.at(static_cast<size_t>(f) - 1); }
  const std::string& value(int f) const { return values.at(static_cast<size_t>(f) - 1); }
  // Nothing for a blank number.
  std::optional<double> number(int f) const;
  void setNumber(int f, std::optional<double> number);
  // A text entry's text cut or padded to its length (unlimited texts as given).
  void setText(int f, std::string_view text);

  // What an assignment (or READ) stores from a formula's result text: a number the
  // value of the text (blank for one blank); a text with a length the text cut or padded
  // to it, first left-trimmed when the entry's name holds a "." and it is no TEXT BLOCK;
  // an unlimited text the result as it is.
  void storeResult(int f, std::string_view result);
};

FieldDescriptor textEntry(std::string_view name, int length, std::string_view typeName = "TEXT");
FieldDescriptor numberEntry(std::string_view name, std::string_view typeName, int decimals = 0);

// Appends the nine system variables with their values at the start of a run.
void addSystemVariables(RunFields& fields, std::string_view output, std::string_view programDirectory);

}  // namespace kl
