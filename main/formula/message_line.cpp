/*
 * Types timed messages over screen row 2, one character at a time. The row is saved before the
 * first message and put back after the last, so calls leave it as it was.
 */
#include "main/formula/message_line.h"

#include "main/console/system_state.h"

namespace kl {

void ScreenMessageLine::show(const std::vector<TimedMessage>& messages) {
  Console& console = state_.console;
  std::string saved = console.saveRectangle(2, 1, 2, 80);
  for (const TimedMessage& m : messages) {
    if (m.beepFirst) console.beep();
    console.writeAt(2, 1, std::string(80, ' '), state_.colours.statusLine);
    // Cut to the 80 columns that were saved, so nothing is written outside the restored area.
    std::string text = m.text.substr(0, 80);
    for (size_t i = 0; i < text.size(); ++i) {
      console.writeAt(2, static_cast<int>(i) + 1, text.substr(i, 1), state_.colours.statusLine);
      console.delay(5);
    }
    console.delay(m.milliseconds);
  }
  console.restoreRectangle(2, 1, saved);
}

}  // namespace kl
