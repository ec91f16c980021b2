/*
 * Keeps the entry descriptions and their values in step, so that entry f has its value at index f
 * - 1. add and cutBack therefore change the table and the values together. Numbers are stored as
 * eight bytes and go through number and setNumber, while storeResult chooses between number and
 * text by the entry's key class.
 */
#include "main/procedures/run_fields.h"

#include <algorithm>
#include <iterator>

#include "main/formula/number_text.h"
#include "main/storage/field_values.h"
#include "main/storage/fixed_text.h"
#include "platform/bytes.h"

namespace kl {

int RunFields::add(FieldDescriptor entry, std::string value) {
  table.addField(std::move(entry));
  values.push_back(std::move(value));
  return size();
}

void RunFields::cutBack(int size) {
  // A size at or above the present one is ignored, so a cut can never add entries.
  if (size < 0 || size >= this->size()) return;
  table.cutBack(size);
  values.resize(static_cast<size_t>(size));
}

std::optional<double> RunFields::number(int f) const { return storedNumber(value(f)); }

// Written over the entry's own eight bytes: loops set their system fields on every record.
void RunFields::setNumber(int f, std::optional<double> number) {
  char bytes[kNumberLength];
  if (number)
    putDouble(bytes, *number);
  else
    std::fill(std::begin(bytes), std::end(bytes), ' ');
  overwriteText(value(f), std::string_view(bytes, kNumberLength));
}

void RunFields::setText(int f, std::string_view text) {
  int length = table[f].length;
  // A length of 0 counts as unlimited, like -1.
  value(f) = length < 1 ? std::string(text) : padText(text, static_cast<size_t>(length));
}

void RunFields::storeResult(int f, std::string_view result) {
  const FieldDescriptor& entry = table[f];
  if (entry.keyClass == 'N') {
    // One blank makes the number blank; other text, even an empty one, goes through numericValue.
    setNumber(f, result == " " ? std::nullopt : std::optional<double>(numericValue(result)));
  } else if (entry.length >= 1 && entry.name.find('.') != std::string::npos && entry.typeName != "TEXT BLOCK") {
    // With length 4, a result of two blanks and "ab" is stored as "ab" and two blanks here, but
    // keeps its leading blanks in the branch below.
    setText(f, trimLeft(result));
  } else {
    setText(f, result);
  }
}

FieldDescriptor textEntry(std::string_view name, int length, std::string_view typeName) {
  FieldDescriptor entry;
  entry.name = name;
  entry.typeName = typeName;
  entry.keyClass = 'T';
  entry.length = static_cast<int16_t>(length);
  // An unlimited text has length -1, which must not become a display width.
  entry.displayWidth = static_cast<int16_t>(length > 0 ? length : 0);
  return entry;
}

FieldDescriptor numberEntry(std::string_view name, std::string_view typeName, int decimals) {
  FieldDescriptor entry;
  entry.name = name;
  entry.typeName = typeName;
  entry.keyClass = 'N';
  entry.length = static_cast<int16_t>(kNumberLength);
  entry.displayWidth = 19;
  entry.decimals = static_cast<int16_t>(decimals);
  return entry;
}

void addSystemVariables(RunFields& fields, std::string_view output, std::string_view programDirectory) {
  const std::string blank(kNumberLength, ' ');
  // The entry numbers are kept in fields.system, so these variables can be reached without a
  // search by name.
  SystemVariables& s = fields.system;
  s.pageNumber = fields.add(numberEntry("Page Number", "INTEGER"), numberValue(1));
  s.bottomMargin = fields.add(numberEntry("Bottom Margin", "FIXED POINT", 2), numberValue(0));
  s.output = fields.add(textEntry("Output", kUnlimitedText), std::string(output));
  s.filePos = fields.add(numberEntry("File_Pos", "INTEGER"), numberValue(0));
  s.fileLen = fields.add(numberEntry("File_Len", "INTEGER"), numberValue(0));
  s.foundFile = fields.add(textEntry("Found_File", kUnlimitedText), " ");
  s.progDir = fields.add(textEntry("Prog_Dir", kUnlimitedText), std::string(programDirectory));
  // Date and time start blank, which number() gives as no value, unlike the 0 of File_Pos and
  // File_Len.
  s.fileDate = fields.add(numberEntry("File_Date", "DATE"), blank);
  s.fileTime = fields.add(numberEntry("File_Time", "TIME"), blank);
}

}  // namespace kl
