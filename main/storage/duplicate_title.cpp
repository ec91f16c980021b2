#include "main/storage/duplicate_title.h"

#include "main/console/system_state.h"
#include "main/storage/directory_files.h"
#include "main/storage/fixed_text.h"
#include "platform/bytes.h"

namespace kl {

bool isDuplicateTitle(SystemState& state, std::string_view directoryFile, std::string_view title, int recordLength) {
  // Cut to the stored width first, so a longer title matches an entry that agrees in the part
  // kept.
  std::string wanted = upperCase(trimRight(padText(title, kTitleLength)));
  bool duplicate = false;
  for (const std::string& record : readDirectoryRecords(state.files, directoryFile, recordLength))
    if (upperCase(trimRight(fixedText(record, 0, kTitleLength))) == wanted) duplicate = true;
  if (!duplicate) return false;

  Console& console = state.console;
  std::string saved = console.saveRectangle(25, 1, 25, 80);
  console.writeAt(25, 1, "* Sorry - Duplicate name" + std::string(56, ' '), state.colours.statusLine);
  console.beep();
  console.delay(3000);
  console.restoreRectangle(25, 1, saved);
  return true;
}

}  // namespace kl
