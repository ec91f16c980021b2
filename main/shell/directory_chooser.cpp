/*
 * Turns the records of a directory file into numbered lines, offers them through choiceList over a
 * saved part of the screen, and keeps an accepted position in state.directoryPositions under the
 * upper-cased file name.
 */
#include "main/shell/directory_chooser.h"

#include "main/console/system_state.h"
#include "main/storage/directory_files.h"
#include "main/text/choice_list.h"
#include "platform/bytes.h"

namespace kl {

std::optional<int> chooseDirectoryEntry(SystemState& state, std::string_view directoryFile) {
  std::string file = upperCase(directoryFile);
  // Length 0 marks a name that is neither file, so the function leaves before it reads or draws
  // anything.
  int recordLength = file == kFormDirectory        ? FormDirectoryEntry::kLength
                     : file == kProcedureDirectory ? ProcedureDirectoryEntry::kLength
                                                   : 0;
  if (recordLength == 0) return std::nullopt;
  std::vector<std::string> items;
  // The number is built before the push, so size() + 1 counts from 1: the third record starts with
  // "3" and three blanks.
  for (const std::string& record : readDirectoryRecords(state.files, file, recordLength))
    items.push_back(padText(std::to_string(items.size() + 1), 4) + record.substr(0, kTitleLength));

  Console& con = state.console;
  std::string saved = con.saveRectangle(3, 1, 25, 80);
  auto remembered = state.directoryPositions.find(file);
  int choice = choiceList(state, items,
                          {.topRow = 4,
                           .column = 75,
                           .colour = state.colours.firstWindow,
                           .explode = true,
                           .highlighted = remembered == state.directoryPositions.end() ? 1 : remembered->second})
                   .choice;
  con.restoreRectangle(3, 1, saved);
  // A position outside the list counts as no choice and leaves the remembered highlight as it was.
  if (choice < 1 || choice > static_cast<int>(items.size())) return std::nullopt;
  state.directoryPositions[file] = choice;
  return choice;
}

}  // namespace kl
