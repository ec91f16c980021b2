/*
 * Saves the area, draws the box and its text over it, waits, then puts the saved cells back;
 * saving must come before the box overwrites what lies there.
 */
#include "main/text/timed_notice.h"

#include "main/console/boxes.h"
#include "main/console/system_state.h"

namespace kl {

void showTimedNotice(SystemState& state, const TimedNotice& n, int attribute) {
  Console& con = state.console;
  std::string saved = con.saveRectangle(n.saveTop, n.saveLeft, n.saveBottom, n.saveRight);
  messageBox(state, n.boxTop, n.boxLeft, n.boxBottom, n.boxRight, state.colours.firstWindow);
  con.writeAt(n.row, n.column, n.text, attribute);
  con.delay(n.milliseconds);
  con.restoreRectangle(n.saveTop, n.saveLeft, saved);
}

}  // namespace kl
