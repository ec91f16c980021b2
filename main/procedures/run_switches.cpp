/*
 * Handlers for commands that act at once, each handing back an empty CommandResult. Apart from
 * BEEP and DELAY they change a switch in the shared RunState, which outlives the call. The ESCAPE
 * and PAUSE commands also write or blank their hint on row 25, so the hint and its switch have to
 * be changed together.
 */
#include "main/procedures/run_switches.h"

#include "main/console/system_state.h"
#include "main/formula/number_text.h"
#include "main/procedures/interpreter.h"

namespace kl {

namespace {

constexpr int kDelayLimitMs = 5001;

void writeRow25(CommandContext& context, int column, const std::string& text) {
  context.system.console.writeAt(25, column, text, context.system.colours.statusLine);
}

}  // namespace

CommandResult beepCommand(CommandContext& context) {
  context.system.console.beep();
  return {};
}

CommandResult escapeOnCommand(CommandContext& context) {
  writeRow25(context, 68, "  Esc - Exit");
  context.run.state().escapeOn = true;
  return {};
}

CommandResult escapeOffCommand(CommandContext& context) {
  // Thirteen blanks clear columns 68 to 80: the twelve characters of the hint and one more.
  writeRow25(context, 68, std::string(13, ' '));
  context.run.state().escapeOn = false;
  return {};
}

CommandResult pauseOnCommand(CommandContext& context) {
  context.system.console.writeAt(25, 1, "*", context.system.colours.statusAlert);
  writeRow25(context, 2, " Press Return to pause report");
  context.run.state().pauseMode = 1;
  return {};
}

// The prompt every 21 lines belongs to screen output; elsewhere it is PAUSE ON.
CommandResult autopauseOnCommand(CommandContext& context) {
  if (context.run.state().destination != kOutputToScreen) return pauseOnCommand(context);
  context.run.state().pauseMode = 2;
  return {};
}

CommandResult pauseOffCommand(CommandContext& context) {
  // The star in column 1 and the 29 characters from column 2 fill exactly these 30 columns.
  writeRow25(context, 1, std::string(30, ' '));
  context.run.state().pauseMode = 0;
  return {};
}

CommandResult deriveOffCommand(CommandContext& context) {
  context.run.state().deriveOff = true;
  return {};
}

CommandResult indexOffCommand(CommandContext& context) {
  context.run.state().indexOff = true;
  return {};
}

CommandResult delayCommand(CommandContext& context) {
  double ms = numericValue(context.statement.substr(6));
  // DELAY 5000 still waits; zero, a negative value or 5001 and more is passed over, not cut down
  // to the limit.
  if (ms > 0 && ms < kDelayLimitMs) context.system.console.delay(static_cast<int>(ms));
  return {};
}

}  // namespace kl
