// KL.OVL: the main program. It starts up, logs the user in and runs the menu loop.
#include <cmath>
#include <cstdio>
#include <exception>
#include <string>

#include "main/console/boxes.h"
#include "main/console/date_line.h"
#include "main/console/system_state.h"
#include "main/shell/menu_records.h"
#include "main/startup/startup.h"
#include "platform/bytes.h"
#include "platform/posix_file_system.h"
#include "platform/run_time_error.h"
#include "platform/tty_terminal.h"

namespace {

// Until the menu loop is built: the top menu's title in its bar, until Esc.
kl::LoopEnd showTopMenu(kl::SystemState& state) {
  kl::Console& console = state.console;
  console.setCursor(false);
  console.writeAt(1, 1, std::string(kl::kRows * kl::kColumns, ' '), state.colours.defaultText);
  console.writeAt(2, 1, std::string(kl::kColumns, ' '), state.colours.statusLine);
  console.writeAt(25, 1, std::string(kl::kColumns, ' '), state.colours.statusLine);
  kl::paintDateAndTime(state);
  kl::messageBox(state, 5, 12, 7, 67, state.colours.menuTitleBar);
  std::string title = kl::trimRight(kl::decodeMenuRecord(state.currentMenu).title);
  if (title.empty()) title = state.settings.displayName;
  int column = static_cast<int>(std::nearbyint((kl::kColumns - static_cast<double>(title.size())) / 2));
  console.writeAt(6, column, title, state.colours.menuTitleText);
  console.writeAt(25, 72, "Esc Exit", state.colours.statusLine);
  while (console.waitForKey() != kl::key::Esc) {
  }
  console.writeAt(1, 1, std::string(kl::kRows * kl::kColumns, ' '), 7);
  console.locate(1, 1);
  console.setCursor(true);
  console.present();
  return kl::LoopEnd::Exit;
}

}  // namespace

int main() {
  std::string failure;
  try {
    kl::TtyTerminal terminal;
    kl::PosixFileSystem files;
    kl::SystemState state(terminal, files);
    // The last-resort handler for now: put the screen back and report the failure.
    try {
      kl::startUp(state, showTopMenu);
    } catch (const std::exception& e) {
      failure = e.what();
      state.console.writeAt(1, 1, std::string(kl::kRows * kl::kColumns, ' '), 7);
      state.console.locate(1, 1);
      state.console.setCursor(true);
      state.console.present();
    }
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (!failure.empty()) {
    std::fprintf(stderr, "KL.OVL: %s\n", failure.c_str());
    return 1;
  }
  return 0;
}
