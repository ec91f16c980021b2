/*
 * Keeps the screen in memory as characters and attributes and sends it to the terminal as a whole
 * in present. Drawing methods change the memory and set dirty_; readKey, delay and idle present it
 * when it is dirty. A caller that draws and then does none of these must call present itself for
 * the change to be seen. Times come from milliseconds(), the terminal's clock plus an offset that
 * setClock changes.
 */
#include "main/console/console.h"

#include <algorithm>

#include "platform/bytes.h"

namespace kl {

namespace {
// A held Shift is taken as released this long after the last shifted key: terminals
// report keys, not the Shift key itself, and key repeat comes faster than this.
constexpr int64_t kShiftReleaseMs = 800;
// How often a busy loop that only polls keys shows its progress.
constexpr int64_t kPresentIntervalMs = 30;
}  // namespace

Console::Console(Terminal& terminal) : terminal_(terminal) {
  screen_.chars.fill(' ');
  screen_.attributes.fill(7);
  lastActivity_ = milliseconds();
}

void Console::setTextMode() {
  screen_.chars.fill(' ');
  screen_.attributes.fill(7);
  screen_.cursorRow = 1;
  screen_.cursorColumn = 1;
  screen_.cursorVisible = true;
  dirty_ = true;
}

// Text past column 80 goes on in the next row and is cut at the end of the screen. A row or column
// below 1, or a column past the last, writes nothing.
void Console::writeAt(int row, int column, std::string_view text, int attribute) {
  if (row < 1 || column < 1 || column > kColumns) return;
  int i = index(row, column);
  for (char c : text) {
    if (i >= kRows * kColumns) break;
    screen_.chars[i] = static_cast<uint8_t>(c);
    screen_.attributes[i] = static_cast<uint8_t>(attribute);
    ++i;
  }
  dirty_ = true;
}

// Cells off the screen read as blanks, so rememberShadow can ask for positions beyond the edge.
uint8_t Console::readCharAt(int row, int column) const {
  if (row < 1 || row > kRows || column < 1 || column > kColumns) return ' ';
  return screen_.chars[index(row, column)];
}

uint8_t Console::readAttributeAt(int row, int column) const {
  if (row < 1 || row > kRows || column < 1 || column > kColumns) return 0;
  return screen_.attributes[index(row, column)];
}

// The buffer holds the column and row counts in two bytes each, then a character and an attribute
// per cell: 6 rows of 61 columns take 4 + 732 = 736 bytes. A rectangle not wholly on the screen
// gives an empty string, which restoreRectangle ignores.
std::string Console::saveRectangle(int top, int left, int bottom, int right) const {
  if (top < 1 || bottom > kRows || left < 1 || right > kColumns || bottom < top || right < left) return "";
  int rows = bottom - top + 1, columns = right - left + 1;
  std::string buffer = integerBytes(columns) + integerBytes(rows);
  buffer.reserve(4 + 2 * rows * columns);
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) {
      buffer += static_cast<char>(screen_.chars[index(r, c)]);
      buffer += static_cast<char>(screen_.attributes[index(r, c)]);
    }
  return buffer;
}

void Console::restoreRectangle(int top, int left, std::string_view buffer) {
  if (top < 1 || top > kRows || left < 1 || left > kColumns || buffer.size() < 4) return;
  int columns = getInteger(buffer, 0), rows = getInteger(buffer, 2);
  // Checked before the first cell is written, so a cut-off buffer changes nothing at all.
  if (columns <= 0 || rows <= 0 || buffer.size() < 4 + 2 * static_cast<size_t>(rows) * columns) return;
  size_t k = 4;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c, k += 2) {
      int row = top + r, column = left + c;
      // Only the cell is skipped; k still advances, which keeps the remaining cells in step.
      if (row > kRows || column > kColumns) continue;
      screen_.chars[index(row, column)] = static_cast<uint8_t>(buffer[k]);
      screen_.attributes[index(row, column)] = static_cast<uint8_t>(buffer[k + 1]);
    }
  dirty_ = true;
}

void Console::scrollUp(int top, int bottom, int attribute) {
  if (top < 1 || bottom > kRows || top >= bottom) return;
  auto move = [&](auto& cells) {
    // The target starts before the source, so a forward copy is correct although the two overlap.
    std::copy(cells.begin() + index(top + 1, 1), cells.begin() + index(bottom, 1) + kColumns,
              cells.begin() + index(top, 1));
  };
  move(screen_.chars);
  move(screen_.attributes);
  fill(bottom, 1, bottom, kColumns, attribute);
}

// Bounds are clipped to the screen; a rectangle wholly outside it leaves the loops empty.
void Console::fill(int top, int left, int bottom, int right, int attribute) {
  top = std::max(top, 1);
  left = std::max(left, 1);
  bottom = std::min(bottom, kRows);
  right = std::min(right, kColumns);
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) {
      screen_.chars[index(r, c)] = ' ';
      screen_.attributes[index(r, c)] = static_cast<uint8_t>(attribute);
    }
  dirty_ = true;
}

void Console::explodeBox(int top, int left, int bottom, int right, int attribute, int stepDelay) {
  if (bottom < top || right < left) return;
  // Grows from the middle by one row and three columns on each side per step. A box from 5,15 to
  // 20,65 starts at 12,40 and needs 9 steps, set by the 25 columns on either side.
  int t = (top + bottom) / 2, b = t;
  int l = (left + right) / 2, r = l;
  do {
    t = std::max(top, t - 1);
    b = std::min(bottom, b + 1);
    l = std::max(left, l - 3);
    r = std::min(right, r + 3);
    fill(t, l, b, r, attribute);
    // delay also presents the screen, which is what makes each step visible.
    delay(std::max(stepDelay, 1));
  } while (t != top || b != bottom || l != left || r != right);
}

void Console::setCursor(bool visible) {
  screen_.cursorVisible = visible;
  dirty_ = true;
}

void Console::setCursorShape(int startLine, int endLine) {
  screen_.cursorStart = startLine;
  screen_.cursorEnd = endLine;
  dirty_ = true;
}

void Console::locate(int row, int column) {
  screen_.cursorRow = std::clamp(row, 1, kRows);
  screen_.cursorColumn = std::clamp(column, 1, kColumns);
  dirty_ = true;
}

void Console::present() {
  terminal_.present(screen_);
  dirty_ = false;
  lastPresent_ = milliseconds();
}

void Console::handOver(int attribute) {
  // The latest drawing must reach the terminal before it is suspended.
  present();
  terminal_.suspend(static_cast<uint8_t>(attribute));
}

void Console::takeBack() {
  terminal_.resume();
  // Marks the screen dirty so that the next wait draws it again after the other output.
  dirty_ = true;
}

std::string Console::readKey() {
  int64_t now = milliseconds();
  // Presents at most every 30 ms, so a loop that polls quickly is not slowed by drawing; what is
  // left out stays dirty for a later call.
  if (dirty_ && now - lastPresent_ >= kPresentIntervalMs) present();
  auto key = terminal_.pollKey();
  if (!key) {
    // With no key waiting, Ctrl and Alt are dropped at once, while Shift lasts until
    // kShiftReleaseMs has passed since the last shifted key.
    shiftState_ &= static_cast<uint8_t>(~(kCtrlMask | kAltMask));
    if ((shiftState_ & kShiftMask) && milliseconds() - lastShiftKey_ > kShiftReleaseMs)
      shiftState_ &= static_cast<uint8_t>(~kShiftMask);
    return "";
  }
  shiftState_ = key->modifiers;
  if (key->modifiers & kShiftMask) lastShiftKey_ = milliseconds();
  return key->text;
}

void Console::flushKeyboard() { terminal_.discardTypeAhead(); }

bool Console::isShiftStateSet(int bit) const {
  if (bit < 0 || bit > 7) return false;
  return (shiftState_ >> bit) & 1;
}

std::string Console::waitForKey() {
  // Keys typed before the call are discarded; only a new one ends the wait.
  flushKeyboard();
  for (;;) {
    std::string k = readKey();
    if (!k.empty()) return k;
    idle();
  }
}

void Console::beep() { terminal_.beep(); }

void Console::delay(int milliseconds) {
  if (dirty_) present();
  terminal_.sleep(milliseconds);
}

void Console::idle() {
  // Drawn before waiting, so the user sees the current screen while nothing happens.
  if (dirty_) present();
  terminal_.waitForInput(10);
}

int64_t Console::milliseconds() { return terminal_.localMilliseconds() + clockOffset_; }

LocalDateTime Console::now() { return localFromMilliseconds(milliseconds()); }

double Console::secondsSinceMidnight() {
  LocalDateTime t = now();
  return t.hour * 3600.0 + t.minute * 60.0 + t.second + t.millisecond / 1000.0;
}

void Console::setClock(const LocalDateTime& t) {
  // Only the offset changes, not the terminal's clock: setting 10:00 when the terminal says 9:58
  // stores 120000.
  clockOffset_ = millisecondsFromLocal(t) - terminal_.localMilliseconds();
}

}  // namespace kl
