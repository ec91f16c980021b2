#pragma once
// A loaded form: the definition file turned into the field table and the lists the
// entry screen, procedures and the formula engine work from.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "main/console/colours.h"
#include "main/storage/definition_file.h"
#include "main/storage/field_table.h"
#include "platform/file_system.h"

namespace kl {

// What loading needs from the terminal's settings and the message file.
struct FormLoadSettings {
  bool dashDateSeparator = false;  // date masks become "??-??-??"
  ColourRoles colours;
  std::string formulaMandatory;  // the `mandatory` value meaning "mandatory by formula"
};

// The field records and record length only (pack, import).
struct FieldRecords {
  std::vector<FieldDefRecord> fields;
  int recordLength = 0;
};

struct FormLoadResult;

struct FormDefinition {
  std::string directory;  // prefix of every file name; empty for the data directory
  std::string base;
  std::string definitionName;  // the definition file's own name (KL.MEN); empty: <base>.DEF
  std::string dataFile;        // directory + base + ".DAT"; private entries change it

  std::array<std::string, 4> pages;  // 22 rows of 80 characters each
  bool hasStatusLine = false;
  std::string statusLine;  // 80 characters when present; empty = the standard key help
  FieldTable fields;
  // The non-empty lines of the four line blocks, in field order; a field's descriptor
  // holds its 1-based position in each.
  std::vector<std::string> derivationLines;
  std::vector<std::string> userEntryFormulas;
  std::vector<std::string> mandatoryFormulas;
  std::vector<std::string> mandatoryMessages;
  std::vector<ColourMark> colourMarks;
  int recordLength = 0;
  int32_t recordCount = 0;
  std::string title;    // 20 characters as stored
  std::string options;  // 4 characters: options A, B, C, D
  double sequenceCounter = 1;
  int uniqueField = 0;  // the last field marked unique; 0 when none

  std::string definitionFile() const;  // directory + (definitionName or <base>.DEF)
  std::string preparedImageFile() const;

  // The form as far as its files hold it, and what kept it from opening; the loader the
  // user meets (loadForm) tells the user. definitionName: the definition file's own name
  // in the directory, for a form whose definition is not <base>.DEF (the system forms).
  static FormLoadResult read(FileSystem& files, std::string_view directory, std::string_view base,
                             const FormLoadSettings& settings, std::string_view definitionName = {});
  // Nothing when the definition file is missing.
  static std::optional<FieldRecords> readFieldRecords(FileSystem& files, std::string_view directory,
                                                      std::string_view base, std::string_view definitionName = {});
};

struct FormLoadResult {
  enum class Failure { None, MissingDefinition, MissingChoiceList };
  std::optional<FormDefinition> form;
  Failure failure = Failure::None;
  std::string field;  // the CHOICE field whose list is missing
  // The definition ends before its last item, or its record length cannot hold its
  // fields: the form is read as far as it goes, but records written with it would be
  // wrong, so the loader the user meets refuses it.
  bool damaged = false;
};

// The field descriptor of record i (1-based) as the loader builds it, before the line
// positions and the choice list are filled in.
FieldDescriptor describeField(const FieldDefRecord& record, int number, int32_t offset, std::string_view base,
                              const FormLoadSettings& settings);

}  // namespace kl
