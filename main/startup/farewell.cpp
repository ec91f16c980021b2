/*
 * Paints the closing screen, clearing it first and presenting it last.
 */
#include "main/startup/farewell.h"

#include <string>

#include "main/console/system_state.h"

namespace kl {

void showFarewell(SystemState& state, std::string_view text) {
  Console& console = state.console;
  console.writeAt(1, 1, std::string(kRows * kColumns, ' '), 7);
  console.writeAt(2, 1, std::string(kColumns, ' '), state.colours.overlaidWindow);
  // The text is cut at the row's width; a shorter one keeps the blanks written behind it.
  console.writeAt(2, 1, text.substr(0, kColumns), state.colours.overlaidWindow);
  console.locate(3, 1);
  console.setCursor(true);
  console.present();
}

}  // namespace kl
