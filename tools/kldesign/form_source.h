#pragma once
// A form source (.form): header, settings, pages, colour marks, fields and initial
// records, turned into the definition file and the stored values of the records.
#include <string>
#include <vector>

#include "tools/kldesign/definition_writer.h"
#include "tools/kldesign/source_file.h"

namespace kl::design {

enum class FormKind {
  Data,    // listed in BASE.DIR
  Input,   // a procedure's input form, named like the procedure
  System,  // a system form whose definition file has its own name (KL.MEN, KL.REL)
};

struct SourceRecord {
  int line = 0;
  bool deleted = false;
  std::vector<std::string> values;  // stored bytes, one per field in field order
};

struct FormSource {
  std::string sourceName;
  int headerLine = 0;
  FormKind kind = FormKind::Data;
  std::string base;            // upper case, 1..8 characters
  std::string definitionFile;  // <base>.DEF, or the system form's file name
  DefinitionFile definition;
  double sequence = 1;  // the counter stored in the last 8 bytes
  bool titleGiven = false;
  int titleLine = 0;
  bool sequenceGiven = false;
  bool hasRecords = false;
  std::vector<SourceRecord> records;
  std::vector<int> fieldLines;  // the source line of each field's block

  std::string title() const;  // trimmed
};

FormSource parseFormSource(const SourceFile& file);

// Checks a base name (1 to 8 letters, digits or _ - $) and returns it in upper case.
std::string checkedBaseName(const SourceFile& file, int line, std::string_view text);
// Checks a file name of up to 8 + 3 characters and returns it in upper case.
std::string checkedFileName(const SourceFile& file, int line, std::string_view text);
// Checks a title (1 to 20 characters) and returns it.
std::string checkedTitle(const SourceFile& file, int line, std::string_view text);
// A fixed text of a directive: at most width characters.
std::string checkedText(const SourceFile& file, int line, std::string_view text, size_t width, std::string_view what);

// Reads the lines of a verbatim block that starts after index start and ends with the
// line "end <name>"; returns the index of that end line.
size_t readVerbatimBlock(const SourceFile& file, size_t start, std::string_view name, std::vector<SourceLine>& block);

}  // namespace kl::design
