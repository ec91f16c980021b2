/*
 * Offers the import kinds in a list and starts the chosen one; the first entry opens a second list
 * that leads to the dBASE structure report or to the dBASE import. Both lists come from one
 * message block, split after its fourth line. The report asks for a file name, checks the file,
 * reads its header, writes the report and hands it to the viewer. What a list or the report dialog
 * covers is saved first and put back at the end.
 */
#include "main/admin/import_menu.h"

#include <optional>
#include <vector>

#include "main/admin/dbase_file.h"
#include "main/admin/dbase_structure_report.h"
#include "main/admin/import_screen.h"
#include "main/admin/volume_screen.h"
#include "main/console/boxes.h"
#include "main/console/message_file.h"
#include "main/console/system_state.h"
#include "main/text/choice_list.h"
#include "main/text/text_editors.h"
#include "platform/bytes.h"
#include "platform/keys.h"
#include "platform/run_time_error.h"

namespace kl {

namespace {

constexpr int kNameWidth = 60;
constexpr int kNoticeMs = 3000;

std::vector<std::string> menuTexts(SystemState& state) {
  return readMessageBlock(state.files, state.messageFileName, kImportMenuBlock);
}

// Returns the list's choice as it comes; the callers test the range, since leaving the list gives
// a number outside the items.
int chosenFrom(SystemState& state, const std::vector<std::string>& items, int topRow, int column) {
  std::string saved = state.console.saveRectangle(1, 1, 25, 80);
  int choice = choiceList(state, items,
                          {.topRow = topRow, .column = column, .colour = state.colours.firstWindow, .explode = true})
                   .choice;
  state.console.restoreRectangle(1, 1, saved);
  return choice;
}

// The report of one file; false when the file is no dBASE file.
bool reportOn(SystemState& state, const std::string& name, const ImportViewer& viewer) {
  std::optional<DbaseHeader> header;
  try {
    header = readDbaseHeader(*state.files.open(name, OpenMode::Read));
  } catch (const RunTimeError&) {
    // A file that cannot be opened or read ends up as one without a header, so the caller shows
    // the same notice for both.
    header.reset();
  }
  if (!header) return false;
  writeStructureReport(
      state.files,
      dbaseStructureLines(*header, name, readMessageBlock(state.files, state.messageFileName, kDbaseReportBlock)));
  // An empty std::function throws when it is called, hence the test; the report file is written by
  // then either way.
  if (viewer) viewer(state, std::string(kStructureReportFile), name);
  return true;
}

}  // namespace

void dbaseStructureReport(SystemState& state, const ImportViewer& viewer) {
  std::vector<std::string> source = readMessageBlock(state.files, state.messageFileName, kImportSourceBlock);
  const std::string prompt = source.size() > 1 ? source[1] : std::string();
  // The whole screen: the viewer draws over all of it.
  std::string saved = state.console.saveRectangle(1, 1, 25, 80);
  std::string name(kNameWidth, ' ');
  for (;;) {
    messageBox(state, 14, 5, 18, 75, state.colours.firstWindow);
    state.console.writeAt(15, 10, prompt, state.colours.firstWindow);
    bool clear = false;
    EditResult result = editLine(state, 16, 10, state.colours.firstWindow, name, clear, "X");
    name = result.text;
    // ALT leaves a request in the editor state that nothing here serves, so it is dropped. ALT is
    // neither Enter nor F2, so the loop then edits the same text again.
    if (result.lastKey == "ALT") {
      state.editor.request.clear();
      state.editor.rememberedRow = 0;
    }
    if (result.lastKey == key::Esc) break;
    if (result.lastKey != key::Enter && result.lastKey != key::F2) continue;
    if (!checkSourceFile(state, trim(name))) continue;
    if (reportOn(state, trim(name), viewer)) break;
    // The name keeps what was typed, so the next pass lets the user correct it.
    importNotice(state, {std::string(kNotDbaseMessage)}, kNoticeMs);
  }
  state.console.restoreRectangle(1, 1, saved);
}

void importMenu(SystemState& state, FormStorage& storage, const ImportViewer& viewer) {
  const std::vector<std::string> t = menuTexts(state);
  // The min keeps both ranges inside a short block: six lines give 4 kinds and 2 dBASE entries,
  // three lines give 3 kinds and an empty dBASE list.
  const std::vector<std::string> kinds(t.begin(), t.begin() + std::min<size_t>(4, t.size()));
  const std::vector<std::string> dbase(t.begin() + std::min<size_t>(4, t.size()), t.end());
  for (;;) {
    int choice = chosenFrom(state, kinds, 6, 60);
    if (choice < 1 || choice > static_cast<int>(kinds.size())) return;
    if (choice == 1) {
      int which = chosenFrom(state, dbase, 8, 66);
      if (which == 1) dbaseStructureReport(state, viewer);
      if (which == 2) runImportScreen(state, storage, ImportKind::Dbase);
      // Leaving the dBASE list, or finishing one of its entries, comes back to the first menu.
      continue;
    }
    // Only 2, 3 and 4 get this far, so the last branch stands for 4.
    runImportScreen(state, storage,
                    choice == 2   ? ImportKind::Delimited
                    : choice == 3 ? ImportKind::FixedLength
                                  : ImportKind::Lines);
  }
}

}  // namespace kl
