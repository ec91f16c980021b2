#pragma once
// What the system needs of a terminal: show the 25 x 80 cells, deliver keys, keep time.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/keys.h"

namespace kl {

constexpr int kRows = 25;
constexpr int kColumns = 80;
// Keys older than this when the program empties the keyboard buffer are type-ahead.
constexpr int kTypeAheadMs = 100;

struct ScreenImage {
  std::array<uint8_t, kRows * kColumns> chars{};
  std::array<uint8_t, kRows * kColumns> attributes{};
  int cursorRow = 1;  // 1-based
  int cursorColumn = 1;
  bool cursorVisible = true;
  int cursorStart = 6;  // scan lines of the cursor shape (0..13 on a colour card)
  int cursorEnd = 7;
  bool operator==(const ScreenImage&) const = default;
};

class Terminal {
 public:
  virtual ~Terminal() = default;
  // Shows the cells; only what changed since the last call needs to reach the screen.
  virtual void present(const ScreenImage& image) = 0;
  // A key when one is waiting, at once otherwise.
  virtual std::optional<KeyEvent> pollKey() = 0;
  // Drops keys that have waited longer than a moment: what was typed ahead before the
  // program asked. Keys of the burst being read (a paste, a fast typist) stay.
  virtual void discardTypeAhead() = 0;
  // Waits up to the given time, returning early when a key arrives.
  virtual void waitForInput(int milliseconds) = 0;
  virtual void sleep(int milliseconds) = 0;
  // Milliseconds since 1970-01-01 00:00 of the local clock.
  virtual int64_t localMilliseconds() = 0;
  virtual void beep() = 0;
  virtual bool hasColours() = 0;
  // Hands the terminal to another program: the screen stays as last presented, the cursor
  // where the image has it, and what the program writes comes in the given attribute.
  virtual void suspend(uint8_t attribute) = 0;
  // Takes the terminal back; the next present draws the whole screen, since the program
  // may have left anything on it.
  virtual void resume() = 0;
  // While the terminal is handed over: writes a text of plain characters where the other
  // program left the cursor, below what it showed.
  virtual void writeHandedOver(std::string_view text) = 0;

  // Screens that hold work the user has not saved say so while they do (see UnsavedWork):
  // the terminal never ends the program under them on the user's word.
  void noteUnsavedWork(int change) { unsavedWork_ += change; }
  bool holdsUnsavedWork() const { return unsavedWork_ > 0; }

 private:
  int unsavedWork_ = 0;
};

// While it lives, the screen that made it holds unsaved work.
class UnsavedWork {
 public:
  explicit UnsavedWork(Terminal& terminal) : terminal_(terminal) { terminal_.noteUnsavedWork(1); }
  ~UnsavedWork() { terminal_.noteUnsavedWork(-1); }
  UnsavedWork(const UnsavedWork&) = delete;
  UnsavedWork& operator=(const UnsavedWork&) = delete;

 private:
  Terminal& terminal_;
};

// Thrown out of a terminal call when the user chose to leave the program there (Esc on
// the request to enlarge a too-small terminal). It is not a std::exception, so no handler
// of the system takes it for a failure; the programs end quietly when it reaches them.
class TerminalLeft {};

}  // namespace kl
