// terminal_probe: a screen for the terminal tests. It shows the keys it receives until
// Esc; with the argument "unsaved" it holds unsaved work all the while. After the terminal
// is handed back it says how it ended.
#include <cstdio>
#include <optional>
#include <string>

#include "main/console/console.h"
#include "platform/tty_terminal.h"

int main(int argc, char** argv) {
  bool left = false;
  try {
    kl::TtyTerminal terminal;
    kl::Console console(terminal);
    std::optional<kl::UnsavedWork> unsaved;
    if (argc > 1 && std::string(argv[1]) == "unsaved") unsaved.emplace(terminal);
    console.writeAt(1, 1, unsaved ? "Probe holding unsaved work" : "Probe", 7);
    std::string typed;
    for (std::string key = console.waitForKey(); key != kl::key::Esc; key = console.waitForKey()) {
      typed += key.size() == 1 && key[0] >= ' ' ? key : "?";
      console.writeAt(3, 1, "Typed: " + typed, 7);
    }
  } catch (const kl::TerminalLeft&) {
    left = true;
  }
  std::printf("Probe ended %s\n", left ? "on the request to enlarge" : "by its own Esc");
  return 0;
}
