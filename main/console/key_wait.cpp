/*
 * Polls the keyboard until a key comes, restarting the idle count on entry so that only this wait
 * can bring on the screen saver.
 */
#include "main/console/key_wait.h"

#include "main/console/screen_saver.h"
#include "main/console/system_state.h"

namespace kl {

std::string waitForKey(SystemState& state) {
  Console& console = state.console;
  console.noteActivity();
  for (;;) {
    std::string key = console.readKey();
    if (!key.empty()) {
      console.noteActivity();
      return key;
    }
    if (screenSaverDue(state)) screenSaver(state);
    console.idle();
  }
}

}  // namespace kl
