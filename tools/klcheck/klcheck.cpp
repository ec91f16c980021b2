// klcheck: the terminal check screen.
#include <cstdio>

#include "main/console/system_state.h"
#include "platform/posix_file_system.h"
#include "platform/run_time_error.h"
#include "platform/tty_terminal.h"
#include "tools/klcheck/terminal_check.h"

int main() {
  // The terminal is declared inside the try block, so it is already destroyed when a handler
  // prints. TerminalLeft counts as a normal end and gives 0.
  try {
    kl::TtyTerminal terminal;
    kl::PosixFileSystem files;
    kl::SystemState state(terminal, files);
    kl::runTerminalCheck(state);
  } catch (const kl::TerminalLeft&) {
    return 0;
  } catch (const kl::RunTimeError& e) {
    std::fprintf(stderr, "klcheck: %s\n", e.what());
    return 1;
  }
  return 0;
}
