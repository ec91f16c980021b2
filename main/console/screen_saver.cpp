/*
 * Decides when the idle time has run out and runs the saver: it saves the whole screen and the
 * cursor state, moves a notice down the screen, and puts both back at the first key.
 */
#include "main/console/screen_saver.h"

#include <string>

#include "main/console/system_state.h"

namespace kl {

bool screenSaverDue(SystemState& state) {
  return state.settings.screenSaver &&
         state.console.milliseconds() - state.console.lastActivity() > kScreenSaverIdleSeconds * 1000LL;
}

void screenSaver(SystemState& state) {
  Console& con = state.console;
  static const std::string kNotice = "- Screen Saving in operation   -    Press any key to resume. -";
  bool cursorWasVisible = con.screen().cursorVisible;
  con.setCursor(false);
  std::string saved = con.saveRectangle(1, 1, 25, 80);
  // 2000 blanks are 25 rows of 80, as writeAt runs on from row to row.
  con.writeAt(1, 1, std::string(2000, ' '), 7);
  int row = 3;
  con.writeAt(row, 9, kNotice, 7);
  int64_t moved = con.milliseconds();
  while (con.readKey().empty()) {
    if (con.milliseconds() - moved > 1000) {
      // 62 is the length of the notice; a shorter run would leave its end behind.
      con.writeAt(row, 9, std::string(62, ' '), 7);
      row = row >= 23 ? 3 : row + 1;
      con.writeAt(row, 9, kNotice, 7);
      moved = con.milliseconds();
    }
    con.idle();
  }
  con.restoreRectangle(1, 1, saved);
  con.setCursor(cursorWasVisible);
  con.noteActivity();
}

}  // namespace kl
