/*
 * Keeps the lock of a whole directory in a small file that holds a terminal number. lockDirectory
 * writes the file, clearAccessLocks removes it, and lockedOut compares its number with this
 * terminal's. Nothing interrupts a terminal that is already working: the lock takes effect when
 * that terminal next calls lockedOut. Both maintenance commands collect their message as lines,
 * fold long terminal lists through addTerminals, and show the result with showNotice.
 */
#include "main/shell/directory_lock.h"

#include <algorithm>
#include <optional>
#include <string>

#include "main/console/boxes.h"
#include "main/console/centred_text.h"
#include "main/console/system_state.h"
#include "main/shell/terminal_lock.h"
#include "main/text/key_waiting.h"
#include "platform/bytes.h"

namespace kl {

namespace {

constexpr const char* kLockFile = "DIR.LOC";
constexpr const char* kLockedText = "Sorry ! Directory Locked for Maintenance - Any Key to Exit";
constexpr size_t kNoticeWidth = 56;  // inside the box from column 10 to 70
constexpr int kNoticeTop = 8;

// The terminal DIR.LOC holds, when the directory is locked.
std::optional<int> lockingTerminal(SystemState& state) {
  std::optional<DirectoryEntry> lock = state.files.stat(kLockFile);
  // A subdirectory that happens to have this name is not a lock.
  if (!lock || lock->isDirectory) return std::nullopt;
  return getInteger(state.files.open(kLockFile, OpenMode::Read)->readAt(0, 2), 0);
}

// The text in lines of the notice's width, broken after the commas of a list.
std::vector<std::string> wrapped(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // The subtraction cannot wrap below zero, because start never passes the end of the text.
  while (text.size() - start > kNoticeWidth) {
    // The search starts at the 56th character of the line, so a comma found there still fits and
    // the line keeps it.
    size_t comma = text.rfind(", ", start + kNoticeWidth - 1);
    // Without a comma after the first character the line is cut at the full width; either way end
    // lies beyond start, so the loop ends.
    size_t end = comma != std::string::npos && comma > start ? comma + 1 : start + kNoticeWidth;
    lines.push_back(text.substr(start, end - start));
    start = end;
    while (start < text.size() && text[start] == ' ') ++start;
  }
  lines.push_back(text.substr(start));
  return lines;
}

// The lines centred in a box over the menu, until a key; the menu is restored after it.
void showNotice(SystemState& state, const std::vector<std::string>& lines) {
  // Two lines give 8 + 2 + 3 = 13: the text takes rows 9 and 10, row 11 stays blank, and the
  // prompt stands on row 12.
  int last = kNoticeTop + static_cast<int>(lines.size()) + 3;
  messageBox(state, kNoticeTop, 10, last, 70, state.colours.firstWindow);
  int row = kNoticeTop + 1;
  for (const std::string& line : lines) {
    state.console.writeAt(row++, centredColumn(line.size()), line, state.colours.firstWindow);
  }
  std::string prompt = "Press any key";
  state.console.writeAt(last - 1, centredColumn(prompt.size()), prompt, state.colours.firstWindow);
  state.console.beep();
  // The box is left on the screen; the main loop's showFrame puts the rows back when it next
  // offers a choice.
  waitForKey(state, KeyWait{});
}

// "<lead> Terminal 3", "<lead> Terminals 1, 3-5", in as many lines as it takes.
void addTerminals(std::vector<std::string>& lines, const std::string& lead, const std::vector<int>& terminals) {
  std::string text = lead + (terminals.size() > 1 ? " Terminals " : " Terminal ") + terminalListText(terminals);
  for (std::string& line : wrapped(text)) lines.push_back(std::move(line));
}

}  // namespace

bool lockedOut(SystemState& state) {
  std::optional<int> holder = lockingTerminal(state);
  // The terminal that set the lock passes, or it could not do the maintenance itself.
  if (!holder || *holder == state.terminalNumber) return false;
  Console& console = state.console;
  // Keys typed ahead would otherwise dismiss the box before it is read.
  console.flushKeyboard();
  console.beep();
  messageBox(state, 10, 10, 12, 70, state.colours.firstWindow);
  std::string text = kLockedText;
  console.writeAt(11, centredColumn(text.size()), text, state.colours.firstWindow);
  waitForKey(state, KeyWait{});
  return true;
}

void lockDirectory(SystemState& state) {
  // The lock is in place before the running terminals are listed, so a terminal whose menu opens
  // after this line is already refused.
  state.files.writeWholeFile(kLockFile, integerBytes(state.terminalNumber));
  std::vector<int> others = runningTerminals(state.files);
  others.erase(std::remove(others.begin(), others.end(), state.terminalNumber), others.end());
  std::vector<std::string> lines{"Directory Locked for Maintenance by Terminal " + state.terminalId};
  if (others.empty()) {
    lines.push_back("No other terminal is running");
  } else {
    addTerminals(lines, "Still running:", others);
    lines.push_back("They leave at their next menu choice");
  }
  showNotice(state, lines);
}

void clearAccessLocks(SystemState& state) {
  // Noted before the removal, since the message depends on it. The lock goes whichever terminal
  // holds it.
  bool wasLocked = lockingTerminal(state).has_value();
  if (wasLocked) state.files.remove(kLockFile);
  std::vector<std::string> lines{wasLocked ? "Directory Lock Removed" : "The Directory was not Locked"};
  std::vector<int> running = runningTerminals(state.files);
  if (running.empty()) {
    lines.push_back("No terminal is running here");
  } else {
    addTerminals(lines, "Running here:", running);
  }
  showNotice(state, lines);
}

std::string terminalListText(const std::vector<int>& terminals) {
  std::string text;
  // Each pass takes one run of consecutive numbers, from i to j. Runs are found only in ascending
  // input without repeats: 1, 3, 4, 5 gives "1" and then "3-5".
  for (size_t i = 0; i < terminals.size();) {
    size_t j = i;
    while (j + 1 < terminals.size() && terminals[j + 1] == terminals[j] + 1) ++j;
    auto add = [&text](const std::string& part) { text += (text.empty() ? "" : ", ") + part; };
    // A difference of 2 means three numbers; a pair such as 7, 8 is written out singly.
    if (j - i >= 2) {
      add(std::to_string(terminals[i]) + "-" + std::to_string(terminals[j]));
    } else {
      for (size_t k = i; k <= j; ++k) add(std::to_string(terminals[k]));
    }
    i = j + 1;
  }
  return text;
}

}  // namespace kl
