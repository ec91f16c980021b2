/*
 * Polls the console for a key and, between polls, repaints the time, starts the screen saver when
 * due and lets the caller end the wait.
 */
#include "main/text/key_waiting.h"

#include "main/console/date_line.h"
#include "main/console/screen_saver.h"
#include "main/console/system_state.h"

namespace kl {

std::string waitForKey(SystemState& state, const KeyWait& how) {
  Console& console = state.console;
  int64_t lastRepaint = console.milliseconds();
  console.noteActivity();
  for (;;) {
    std::string key = console.readKey();
    if (!key.empty()) {
      console.noteActivity();
      return key;
    }
    if (how.repaintTime && console.milliseconds() - lastRepaint > how.repaintEveryMs) {
      paintTime(state);
      lastRepaint = console.milliseconds();
    }
    if (screenSaverDue(state)) screenSaver(state);
    // Asked only after the key poll, so a key already read wins over ending the wait.
    if (how.betweenPolls && how.betweenPolls()) return "";
    console.idle();
  }
}

}  // namespace kl
