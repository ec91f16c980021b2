#pragma once
// The four imports that write records, without the screen: the menu's input screen and
// the designer's command line both call runImport. Each reads its source, builds the
// records in the target form's layout and hands them to an ImportTarget, which writes them
// aside and swaps them in (with the pack that rebuilds every index) only once the import
// is complete: whatever stops an import half way leaves the form as it was.
//
// Sources in UTF-8 are converted to code page 437 (source_encoding.h).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "main/storage/form_storage.h"
#include "main/storage/import_target.h"

namespace kl {

enum class ImportKind { Dbase, Delimited, FixedLength, Lines };

struct ImportRequest {
  ImportKind kind = ImportKind::Delimited;
  std::string base;   // the target form
  std::string title;  // shown by the pack, in double quotes
  std::string source;
  ImportMode mode = ImportMode::Append;
  uint64_t skip = 0;        // fixed-length import: bytes skipped at the start of the source
  bool headerLine = false;  // delimited import: the first line names the columns and is left out
};

enum class ImportStatus {
  Imported,
  LineTooLong,       // a delimited line over 20,000 bytes: the lines before it were imported
  NoDefinition,      // the form's definition is missing: nothing written
  SourceMissing,     // the source does not exist or is empty: nothing written
  NotDbase,          // "Not a .DBF format file !": nothing written
  Misfit,            // the dBASE fields do not fit the form's: nothing written
  UnsupportedField,  // the form has a field of a type this import cannot fill: nothing written
  Refused,           // another program's maintenance work, or a pack waiting for recovery
};

struct ImportOutcome {
  ImportStatus status = ImportStatus::Imported;
  int64_t records = 0;      // records written
  int64_t unconverted = 0;  // UTF-8 characters code page 437 lacks, imported as '?'
  // Misfit: the first pair that does not fit, as "<dBASE field> <type> <length>" and
  // "<form field> <type> <length>" (either empty when that side has no more fields).
  std::string dbaseField{}, formField{};
};

// Told of each record (or line) as it is written: the progress line's text.
class ImportProgress {
 public:
  virtual ~ImportProgress() = default;
  virtual void progress(std::string_view text) = 0;
};

// texts: the import message block (24860), lines 1.. at [0]...
ImportOutcome runImport(FormStorage& storage, const ImportRequest& request, const std::vector<std::string>& texts,
                        ImportProgress& progress);

// Does the source exist and hold a byte?
bool sourceHasBytes(FileSystem& files, std::string_view source);

}  // namespace kl
