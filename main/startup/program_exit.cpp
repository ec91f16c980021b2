/*
 * Removes the terminal's menu file, then types the farewell one character at a time and leaves a
 * visible cursor below it.
 */
#include "main/startup/program_exit.h"

#include <string>

#include "main/console/system_state.h"
#include "main/shell/working_menus.h"

namespace kl {

namespace {
constexpr int kTypingMs = 10;
constexpr int kAfterTypingMs = 100;
}  // namespace

void exitProgram(SystemState& state) {
  // An exit before the menus were built finds no file, which is no error.
  state.files.removeIfExists(workingMenuFileName(state));
  Console& console = state.console;
  console.setCursor(false);
  console.writeAt(1, 1, std::string(kRows * kColumns, ' '), 7);
  int colour = state.colours.firstWindow;
  console.writeAt(2, 1, std::string(kColumns, ' '), colour);
  std::string farewell = "Thank you for using " + state.settings.displayName + "               Bye!";
  // A long display name must not carry the line past the end of row 2.
  if (farewell.size() > static_cast<size_t>(kColumns)) farewell.resize(kColumns);
  for (size_t i = 0; i < farewell.size(); ++i) {
    console.writeAt(2, 1 + static_cast<int>(i), farewell.substr(i, 1), colour);
    console.delay(kTypingMs);
  }
  console.delay(kAfterTypingMs);
  console.locate(3, 1);
  if (state.displayType == "COLOR") {
    console.setCursorShape(5, 7);
  } else {
    console.setCursorShape(11, 13);
  }
  console.setCursor(true);
  console.present();
}

}  // namespace kl
