#include "main/shell/directory_lock.h"

#include <optional>
#include <string>

#include "main/console/boxes.h"
#include "main/console/centred_text.h"
#include "main/console/system_state.h"
#include "main/text/key_waiting.h"
#include "platform/bytes.h"

namespace kl {

namespace {
constexpr const char* kLockFile = "DIR.LOC";
constexpr const char* kLockedText = "Sorry ! Directory Locked for Maintenance - Any Key to Exit";
}  // namespace

bool lockedOut(SystemState& state) {
  std::optional<DirectoryEntry> lock = state.files.stat(kLockFile);
  if (!lock || lock->isDirectory) return false;
  std::string bytes = state.files.open(kLockFile, OpenMode::Read)->readAt(0, 2);
  if (getInteger(bytes, 0) == state.terminalNumber) return false;
  Console& console = state.console;
  console.flushKeyboard();
  console.beep();
  messageBox(state, 10, 10, 12, 70, state.colours.firstWindow);
  std::string text = kLockedText;
  console.writeAt(11, centredColumn(text.size()), text, state.colours.firstWindow);
  waitForKey(state, KeyWait{});
  return true;
}

}  // namespace kl
