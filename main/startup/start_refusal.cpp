/*
 * Small screen steps that the start-up checks put together into a refusal.
 */
#include "main/startup/start_refusal.h"

#include "main/console/system_state.h"
#include "main/startup/farewell.h"

namespace kl {

void sayInBox(SystemState& state, int row, int column, std::string_view text) {
  state.console.writeAt(row, column, text, state.colours.overlaidWindow);
}

void pressAnyKeyToExit(SystemState& state, int row, int column) {
  state.console.writeAt(row, column, "Press any Key to exit", state.colours.secondAlternateOnOverlaid);
  state.console.beep();
  state.console.waitForKey();
}

// Call it after a key or a pause, since showFarewell clears the box away.
bool endAfterRefusal(SystemState& state) {
  showFarewell(state, "Bye! ");
  return false;
}

}  // namespace kl
