#include "main/procedures/shell_commands.h"

#include "main/console/system_state.h"
#include "main/formula/formula_engine.h"
#include "platform/bytes.h"
#include "platform/shell_command.h"

namespace kl {

namespace {

constexpr int kLightGreyOnBlack = 7;
constexpr std::string_view kPressAnyKey = "Press any Key";

struct ShellStyle {
  size_t keywordLength;
  bool clearScreen;  // and show the cursor at row 1, and wait for a key afterwards
};

void awaitKeyKeepingTheCommandsScreen(Terminal& terminal) {
  // Straight from the terminal: the console would repaint its cells over what the
  // command wrote before the user has read it.
  terminal.discardTypeAhead();
  while (!terminal.pollKey()) terminal.waitForInput(kTypeAheadMs);
}

CommandResult runShell(CommandContext& context, const ShellStyle& style) {
  SystemState& state = context.system;
  Console& console = state.console;
  std::string commandLine =
      trimRight(context.engine.evaluateFormula(preparedArgument(context, style.keywordLength), 0).text);
  std::string screen = console.saveRectangle(1, 1, kRows, kColumns);
  int cursorRow = console.cursorRow(), cursorColumn = console.cursorColumn();
  if (style.clearScreen) {
    console.writeAt(1, 1, std::string(kRows * kColumns, ' '), kLightGreyOnBlack);
    console.locate(1, 1);
    bool colour = state.displayType == "COLOR";
    console.setCursorShape(colour ? 5 : 11, colour ? 7 : 13);
    console.setCursor(true);
  } else {
    console.locate(3, 1);
    console.setCursor(false);
  }
  console.handOver(kLightGreyOnBlack);
  try {
    runShellCommand(commandLine, state.files.currentDirectory());
    // Where the command left the cursor cannot be read back from a terminal, so the
    // prompt always comes; it stands below what the command wrote.
    if (style.clearScreen) console.terminal().writeHandedOver(std::string(kPressAnyKey));
  } catch (...) {
    console.takeBack();
    console.restoreRectangle(1, 1, screen);
    throw;
  }
  console.takeBack();
  console.setCursor(false);
  if (style.clearScreen) awaitKeyKeepingTheCommandsScreen(console.terminal());
  console.restoreRectangle(1, 1, screen);
  console.locate(cursorRow, cursorColumn);
  return {};
}

}  // namespace

CommandResult shellCommand(CommandContext& context) { return runShell(context, {6, true}); }

CommandResult shellSmoothCommand(CommandContext& context) { return runShell(context, {13, false}); }

}  // namespace kl
