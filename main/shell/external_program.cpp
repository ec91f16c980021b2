#include "main/shell/external_program.h"

#include <string>

#include "main/console/date_line.h"
#include "main/console/system_state.h"
#include "platform/bytes.h"
#include "platform/shell_command.h"

namespace kl {

namespace {
constexpr int kYellowOnBlack = 14;
constexpr int kLightGreyOnBlack = 7;
constexpr int kAfterCommandMs = 1200;
}  // namespace

void runExternalProgram(SystemState& state, std::string_view commandLine) {
  Console& console = state.console;
  std::string directory = state.files.currentDirectory();
  for (int row = 3; row <= 24; ++row) console.writeAt(row, 1, std::string(kColumns, ' '), kYellowOnBlack);
  console.locate(3, 1);
  console.setCursor(true);
  console.handOver(state.displayType == "COLOR" ? kYellowOnBlack : kLightGreyOnBlack);
  try {
    runShellCommand(trimRight(commandLine), directory);
  } catch (...) {
    console.takeBack();
    throw;
  }
  console.takeBack();
  // The command runs in a process of its own: it cannot move this program's directory.
  console.setCursor(false);
  console.writeAt(1, 1, std::string(kColumns, ' '), state.colours.defaultText);
  console.writeAt(2, 1, std::string(kColumns, ' '), state.colours.statusLine);
  console.writeAt(25, 1, std::string(kColumns, ' '), state.colours.statusLine);
  paintDateAndTime(state);
  // Without showing our rows yet: the command's output stays in view for the pause, as it
  // did on the console, and the menu then repaints the whole screen.
  console.terminal().sleep(kAfterCommandMs);
}

}  // namespace kl
