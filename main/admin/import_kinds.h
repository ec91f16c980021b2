#pragma once
// The import kinds behind runImport (import_run.h): each checks its source and the target
// form before anything is written, then builds the records.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "main/admin/import_run.h"
#include "main/storage/form_definition.h"

namespace kl {

// Lines of the import message block (24860), 0-based.
namespace import_text {
inline constexpr size_t kRecordProgress = 7;
inline constexpr size_t kOf = 8;
inline constexpr size_t kLineProgress = 9;
inline constexpr size_t kDelimiter = 10;
inline constexpr size_t kNumericTypes = 11;
inline constexpr size_t kMemoTypes = 12;
inline constexpr size_t kDelimitedRefused = 13;
inline constexpr size_t kLinesRefused = 14;
}  // namespace import_text

// The progress text of the line import, which the message file does not hold.
inline constexpr std::string_view kImportingLine = "Importing Line";

class SourceImport {
 public:
  virtual ~SourceImport() = default;
  // Before anything is written: the outcome that refuses the import, or nothing.
  virtual std::optional<ImportOutcome> check() = 0;
  // Hands every record to the target: Imported, or LineTooLong.
  virtual ImportStatus write(ImportTarget& target, ImportProgress& progress) = 0;
  virtual int64_t unconverted() const = 0;
};

struct ImportContext {
  FileSystem& files;
  const ImportRequest& request;
  const FieldRecords& form;
  const std::vector<std::string>& texts;

  const std::string& text(size_t line) const;
};

std::unique_ptr<SourceImport> dbaseImport(const ImportContext& context);
std::unique_ptr<SourceImport> delimitedImport(const ImportContext& context);
std::unique_ptr<SourceImport> fixedLengthImport(const ImportContext& context);
std::unique_ptr<SourceImport> lineImport(const ImportContext& context);

// The stored value of a form field from an imported text: a number field holds the DOUBLE
// of the number the text reads as (blank when the text is blank), any other field the
// text cut or padded with blanks to its length.
std::string importedValue(const FieldDefRecord& field, std::string_view text);
// The blank value of a field: spaces of its length.
std::string blankValue(const FieldDefRecord& field);
bool isNumberField(const FieldDefRecord& field);
// Does the form have a field whose type is one of the comma-separated type names?
bool hasFieldOfTypes(const FieldRecords& form, std::string_view typeNames);
// "text n" with the count written after a blank.
std::string countedText(std::string_view text, int64_t count);
// The source's text lines, each without its end: CR LF, LF or (for the line import) CR
// alone end a line; a last line without an end is a line too.
std::vector<std::string_view> sourceLines(std::string_view text, bool crEndsLine);

}  // namespace kl
