#include "main/startup/startup.h"

#include "main/console/colours.h"
#include "main/console/system_state.h"
#include "main/formula/function_names.h"
#include "main/shell/menu_records.h"
#include "main/shell/working_menus.h"
#include "main/startup/log_in.h"
#include "main/startup/system_files.h"
#include "main/startup/terminal_number.h"

namespace kl {

namespace {

void loadTopMenu(SystemState& state) {
  auto file = state.files.open(workingMenuFileName(state), OpenMode::Read);
  state.currentMenu = file->readAt(0, kMenuRecordLength);
  state.currentMenu.resize(kMenuRecordLength, '\0');
  state.currentMenuNumber = 1;
  state.previousMenuNumber = 1;
  state.repaintScreen = true;
}

// Everything before the main loop; false when the program ends during it. The fatal-error
// handler is the caller's: it surrounds the whole sequence.
bool prepare(SystemState& state, bool restart, const BeforeLogIn& beforeLogIn) {
  state.displayType = state.console.terminal().hasColours() ? "COLOR" : "MONO";
  state.console.setTextMode();
  if (!restart) {
    state.colourScheme = 2;
    state.borderStyle = 1;
  }
  loadColours(state, 1);
  if (!checkSystemFiles(state)) return false;
  // Before anything of this terminal's is read or written: the files of a number that
  // another program holds are that program's. A restart keeps the number it holds.
  if (!state.terminalLock && !takeTerminal(state)) return false;
  if (beforeLogIn) beforeLogIn(state);
  if (!identifyUser(state, restart)) return false;
  loadColours(state, 2);
  loadTopMenu(state);
  loadFunctionNames(state);
  return true;
}

// "Change Directories": log in again as at a first start, the settings kept.
void markRestart(SystemState& state) {
  state.password = kRestartMarker;
  state.rememberedText.clear();
}

}  // namespace

void startUp(SystemState& state, const MainLoop& mainLoop, const BeforeLogIn& beforeLogIn) {
  bool restart = state.password == kRestartMarker;
  while (prepare(state, restart, beforeLogIn) && mainLoop(state) == LoopEnd::ChangeDirectories) {
    markRestart(state);
    restart = true;
  }
}

void restartAtLogin(SystemState& state, const MainLoop& mainLoop) {
  markRestart(state);
  startUp(state, mainLoop);
}

}  // namespace kl
