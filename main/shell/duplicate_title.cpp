/*
 * Shows a passing message on the bottom row when listsTitle finds the title, and leaves the screen
 * untouched when it does not.
 */
#include "main/shell/duplicate_title.h"

#include "main/console/system_state.h"
#include "main/storage/directory_files.h"

namespace kl {

bool isDuplicateTitle(SystemState& state, std::string_view directoryFile, std::string_view title, int recordLength) {
  if (!listsTitle(state.files, directoryFile, title, recordLength)) return false;

  Console& console = state.console;
  std::string saved = console.saveRectangle(25, 1, 25, 80);
  // The text has 24 characters, so 56 blanks fill the row to 80.
  console.writeAt(25, 1, "* Sorry - Duplicate name" + std::string(56, ' '), state.colours.statusLine);
  console.beep();
  console.delay(3000);
  console.restoreRectangle(25, 1, saved);
  return true;
}

}  // namespace kl
