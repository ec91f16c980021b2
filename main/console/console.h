#pragma once
// The 25 x 80 text screen and the keyboard, clock and speaker behind it. Positions are
// 1-based; an attribute is foreground + 16 x background, with 128 for blinking.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/calendar.h"
#include "platform/terminal.h"

namespace kl {

class Console {
 public:
  explicit Console(Terminal& terminal);

  Terminal& terminal() { return terminal_; }
  const ScreenImage& screen() const { return screen_; }

  void setTextMode();
  // Writes from (row, column) on; text past column 80 continues on the next row, and
  // what would fall below row 25 is dropped.
  void writeAt(int row, int column, std::string_view text, int attribute);
  uint8_t readCharAt(int row, int column) const;
  uint8_t readAttributeAt(int row, int column) const;
  // 4 + 2 x rows x columns bytes; empty unless the rectangle lies on the screen.
  std::string saveRectangle(int top, int left, int bottom, int right) const;
  void restoreRectangle(int top, int left, std::string_view buffer);
  // Rows top+1..bottom move up one row and row bottom is blanked in the attribute;
  // nothing happens unless top < bottom and both lie on the screen.
  void scrollUp(int top, int bottom, int attribute);
  void explodeBox(int top, int left, int bottom, int right, int attribute, int stepDelay);
  void setCursor(bool visible);
  void setCursorShape(int startLine, int endLine);
  void locate(int row, int column);
  int cursorRow() const { return screen_.cursorRow; }
  int cursorColumn() const { return screen_.cursorColumn; }

  // Returns at once: "" when no key is waiting, else the key text.
  std::string readKey();
  void flushKeyboard();
  bool isShiftStateSet(int bit) const;
  void beep();
  void delay(int milliseconds);
  // Empties the keyboard buffer, then waits for a key and returns it.
  std::string waitForKey();
  // The pause of a loop that waits for a key: shows the screen and waits a little.
  void idle();
  // Shows the screen now.
  void present();
  // Hands the terminal to another program: the screen as it stands, the cursor where it
  // is, and what the program writes in the given attribute. takeBack makes it ours again;
  // the next showing repaints it all.
  void handOver(int attribute);
  void takeBack();

  // The program's clock: the machine's, moved by what the user set.
  LocalDateTime now();
  double secondsSinceMidnight();
  int64_t milliseconds();  // a running count for measuring intervals
  void setClock(const LocalDateTime& t);

  // When the user last pressed a key or was last seen busy (for the screen saver).
  int64_t lastActivity() const { return lastActivity_; }
  void noteActivity() { lastActivity_ = milliseconds(); }

 private:
  int index(int row, int column) const { return (row - 1) * kColumns + (column - 1); }
  void fill(int top, int left, int bottom, int right, int attribute);

  Terminal& terminal_;
  ScreenImage screen_;
  bool dirty_ = true;
  int64_t lastPresent_ = 0;
  int64_t clockOffset_ = 0;
  uint8_t shiftState_ = 0;
  int64_t lastShiftKey_ = 0;
  int64_t lastActivity_ = 0;
};

}  // namespace kl
