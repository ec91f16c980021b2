/*
 * Supplies the steps of a dialog that runs inside one box. promptForDrive draws the box, and
 * centreOnRow and clearVolumeRows then write into it without drawing it again, so the box must
 * already be on the screen. showVolumeError puts back what it covers, while the other functions
 * leave their output standing.
 */
#include "main/admin/volume_screen.h"

#include "main/console/boxes.h"
#include "main/console/centred_text.h"
#include "main/console/system_state.h"
#include "main/text/key_waiting.h"
#include "main/text/text_editors.h"
#include "platform/bytes.h"
#include "platform/keys.h"

namespace kl {

// The result refers to a member, so it is valid only as long as this object.
const std::string& ActionTexts::operator[](int n) const {
  return n >= 1 && n <= static_cast<int>(lines_.size()) ? lines_[n - 1] : none_;
}

std::optional<char> promptForDrive(SystemState& state, const DrivePrompt& prompt) {
  Console& console = state.console;
  std::string letter = padText(prompt.letter, 1);
  for (;;) {
    messageBox(state, 8, 10, 14, 70, state.colours.firstWindow);
    console.writeAt(10, prompt.captionColumn, prompt.caption, state.colours.firstWindow);
    console.writeAt(10, prompt.hintColumn, prompt.hint, state.colours.fieldColour);
    bool clear = false;
    EditResult edit = editLine(state, 10, prompt.letterColumn, state.colours.fieldColour, letter, clear, "");
    if (edit.lastKey == key::Esc) return std::nullopt;
    // A refused entry becomes the starting text of the next round, after a beep and a fresh box.
    letter = upperCase(padText(edit.text, 1));
    if (letter[0] >= 'A' && letter[0] <= 'Z') return letter[0];
    console.beep();
  }
}

void centreOnRow(SystemState& state, int row, const std::string& text) {
  state.console.writeAt(row, centredColumn(text.size()), text, state.colours.firstWindow);
}

void clearVolumeRows(SystemState& state) {
  // 58 blanks from column 11 end at column 68, within the frame columns 10 and 70.
  for (int row : {12, 13}) state.console.writeAt(row, 11, std::string(58, ' '), state.colours.firstWindow);
}

void waitWithBeeps(SystemState& state) {
  Console& console = state.console;
  console.beep();
  int64_t lastBeep = console.milliseconds();
  KeyWait how;
  // The callback changes lastBeep by reference, so it may only be used while this function runs.
  how.betweenPolls = [&] {
    if (console.milliseconds() - lastBeep >= 2000) {
      console.beep();
      lastBeep = console.milliseconds();
    }
    return false;
  };
  waitForKey(state, how);
}

bool askToAbandon(SystemState& state, const std::string& question, const std::string& abandon,
                  const std::string& goOn) {
  state.console.beep();
  clearVolumeRows(state);
  centreOnRow(state, 12, question);
  for (;;) {
    // Both sides are upper-cased, so the case of the answer does not matter; other keys are
    // ignored.
    std::string key = upperCase(waitForKey(state, KeyWait{}));
    if (key == upperCase(abandon)) return true;
    if (key == upperCase(goOn)) return false;
  }
}

std::string showVolumeError(SystemState& state, const std::string& text, bool waitForKeyPress) {
  Console& console = state.console;
  // Saved before drawing, and wider than the box: its margins and shadow reach column 68 and row
  // 20.
  std::string saved = console.saveRectangle(16, 10, 21, 70);
  console.beep();
  messageBox(state, 17, 15, 19, 65, state.colours.firstWindow);
  centreOnRow(state, 18, text);
  std::string key;
  if (waitForKeyPress) {
    // Drops keys typed earlier, which would otherwise close the box before it is read.
    console.flushKeyboard();
    key = waitForKey(state, KeyWait{});
  } else {
    console.delay(1000);
  }
  console.restoreRectangle(16, 10, saved);
  return key;
}

}  // namespace kl
