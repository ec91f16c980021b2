// KL.OVL: the main program. Start-up lands with its own change; until then the program
// shows the terminal check so that a user can see the screen works.
#include <cstdio>

#include "platform/run_time_error.h"
#include "platform/tty_terminal.h"

int main() {
  try {
    kl::TtyTerminal terminal;
    (void)terminal;
  } catch (const kl::RunTimeError& e) {
    std::fprintf(stderr, "KL.OVL: %s\n", e.what());
    return 1;
  }
  return 0;
}
