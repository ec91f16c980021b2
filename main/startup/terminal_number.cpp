/*
 * Settles which terminal this program is and claims that number in the directory. takeTerminal
 * reads KL_TERMINAL, has terminalNumberSetting check it and keeps the claim in state.terminalLock.
 * Either refusal first removes the launcher's command file, then shows its box and ends the
 * start-up.
 */
#include "main/startup/terminal_number.h"

#include <charconv>
#include <cstdlib>
#include <string>

#include "main/console/boxes.h"
#include "main/console/system_state.h"
#include "main/shell/terminal_lock.h"
#include "main/startup/log_in.h"
#include "main/startup/start_refusal.h"

namespace kl {

namespace {

constexpr const char* kTerminalVariable = "KL_TERMINAL";
constexpr size_t kShownValueLength = 40;

// The value as the box can show it: printable characters only, and not too long.
std::string shownValue(std::string_view value) {
  std::string shown;
  // A character outside the range from blank to "~" becomes "?"; a value of 45 characters shows
  // its first 40 and "...".
  for (char c : value.substr(0, kShownValueLength)) shown += c >= ' ' && c <= '~' ? c : '?';
  if (value.size() > kShownValueLength) shown += "...";
  return shown;
}

// The launcher wrote it for this start; left behind, the next start in the directory,
// perhaps someone else's, would log in with its password.
void discardCommandFile(SystemState& state) { state.files.removeIfExists(kCommandFile); }

void refuseBadNumber(SystemState& state, std::string_view value) {
  messageBox(state, 6, 10, 15, 70, state.colours.overlaidWindow);
  sayInBox(state, 8, 15, "KL_TERMINAL must be a terminal number from 1 to 99");
  sayInBox(state, 10, 15, "It reads \"" + shownValue(value) + "\"");
  pressAnyKeyToExit(state, 13, 28);
}

void refuseNumberInUse(SystemState& state) {
  messageBox(state, 6, 10, 15, 70, state.colours.overlaidWindow);
  sayInBox(state, 8, 15, "Terminal " + state.terminalId + " is already in use in this directory");
  sayInBox(state, 10, 15, "Each person needs a KL_TERMINAL number of their own;");
  sayInBox(state, 11, 15, "a number is free again when its program has ended.");
  pressAnyKeyToExit(state, 13, 28);
}

}  // namespace

// An unset or empty variable means terminal 1. Otherwise the whole text must be a number in range:
// "7" and "07" give 7, while "7a", " 7", "+7" and "0" give nothing.
std::optional<int> terminalNumberSetting(const char* value) {
  if (!value || !*value) return 1;
  std::string_view text = value;
  int number = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // A number too large for an int sets error; an end short of the text's end means trailing
  // characters.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (number < 1 || number > kHighestTerminal) return std::nullopt;
  return number;
}

bool takeTerminal(SystemState& state) {
  const char* value = std::getenv(kTerminalVariable);
  std::optional<int> number = terminalNumberSetting(value);
  if (!number) {
    discardCommandFile(state);
    // The value is not null here, since a null gives terminal 1 and no refusal.
    refuseBadNumber(state, value);
    return endAfterRefusal(state);
  }
  state.terminalNumber = *number;
  // Set before the claim, because refuseNumberInUse shows it.
  state.terminalId = std::to_string(*number);
  state.terminalLock = claimTerminal(state.files, *number);
  if (!state.terminalLock) {
    discardCommandFile(state);
    refuseNumberInUse(state);
    return endAfterRefusal(state);
  }
  return true;
}

}  // namespace kl
