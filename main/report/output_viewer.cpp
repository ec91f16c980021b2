/*
 * Runs a loop that draws the window, waits for a key and lets the key change the state. That state
 * is the first line and column shown, both counted from 1, with the search text and the place of
 * the last match. draw() derives the screen from it, so scrolling and searching only have to move
 * these numbers. The file is loaded on demand: line() is called only for lines that an earlier
 * load() has reached.
 */
#include "main/report/output_viewer.h"

#include <algorithm>
#include <vector>

#include "main/console/boxes.h"
#include "main/console/message_file.h"
#include "main/console/system_state.h"
#include "main/report/file_printing.h"
#include "main/report/viewer_text.h"
#include "main/text/key_waiting.h"
#include "main/text/text_editors.h"
#include "main/text/timed_notice.h"
#include "platform/bytes.h"
#include "platform/keys.h"

namespace kl {

namespace {

constexpr int kTopRow = 3, kWindowRows = 22;
// One less than the window's rows, so the last line of a full page stays in view as the first line
// of the next.
constexpr int kPageStep = 21;
constexpr int kSearchWidth = 66;
constexpr int kFoundColumnStep = 60;
constexpr int kClockRepaintMs = 14'000;

class Viewer {
 public:
  Viewer(SystemState& state, const std::string& file)
      : state_(state),
        file_(file),
        texts_(readMessageBlock(state.files, state.messageFileName, kViewerBlock)),
        text_(state.files, file) {}

  void run() {
    // Row 25 holds no help of the viewer's; what the caller left there is not for it.
    state_.console.writeAt(25, 1, std::string(80, ' '), state_.colours.defaultText);
    for (;;) {
      draw();
      std::string key = waitForKey(state_, KeyWait{.repaintTime = true, .repaintEveryMs = kClockRepaintMs});
      if (key == key::Esc) return;
      react(key);
    }
  }

 private:
  // Message numbers count from 1, the vector from 0. k is not checked: the block must reach the
  // highest number used, 16.
  const std::string& text(int k) const { return texts_[static_cast<size_t>(k - 1)]; }
  int lastFirstLine() const { return std::max(1, text_.linesFound() - (kWindowRows - 1)); }

  void react(const std::string& key) {
    if (key == key::Down) {
      // first_ + 22 is the line just below the window; without it there is nothing to scroll to.
      if (text_.hasLine(first_ + kWindowRows)) ++first_;
    } else if (key == key::Up) {
      first_ = std::max(1, first_ - 1);
    } else if (key == key::PgDn) {
      pageDownTo(first_ + kPageStep);
    } else if (key == key::PgUp) {
      first_ = std::max(1, first_ - kPageStep);
    } else if (key == key::Home) {
      // The first press goes back to column 1, the next one to the top of the file.
      if (column_ > 1)
        column_ = 1;
      else
        first_ = 1;
    } else if (key == key::Right) {
      // column_ + 79 is the last column on screen, so scrolling stops once the end of the widest
      // line is in view.
      if (static_cast<size_t>(column_ + 79) < text_.widestLine()) ++column_;
    } else if (key == key::Left) {
      column_ = std::max(1, column_ - 1);
    } else if (key == key::F3) {
      if (askForSearchText()) search(first_, 1);
    } else if (key == key::F5) {
      if (search_.empty()) {
        if (askForSearchText()) search(first_, 1);
      } else {
        // After a match the search goes on one column past its start, so a second match on the
        // same line is found, even an overlapping one.
        search(foundLine_ > 0 ? foundLine_ : first_, foundLine_ > 0 ? foundColumn_ + 1 : 1);
      }
    } else if (key == key::F10) {
      printTextFile(state_, file_, text(16));
    }
  }

  // The window starts at the line, or as near it as the end of the file allows.
  void pageDownTo(int line) {
    first_ = text_.hasLine(line + kWindowRows - 1) ? line : std::max(first_, std::min(line, lastFirstLine()));
  }

  void draw() {
    Console& con = state_.console;
    int normal = state_.colours.defaultText;
    con.writeAt(2, 1, std::string(80, ' '), normal);
    con.writeAt(2, 34, text(10).substr(0, 47), state_.colours.highlightBar);
    // Lowered to the last line that exists, but not below first_; rows after it are painted blank.
    int bottom = first_ + kWindowRows - 1;
    while (bottom > first_ && !text_.hasLine(bottom)) --bottom;
    text_.load(bottom);
    for (int r = 0; r < kWindowRows; ++r) {
      int n = first_ + r;
      std::string shown;
      if (n <= bottom && text_.hasLine(n)) {
        const std::string& line = text_.line(n);
        if (static_cast<size_t>(column_ - 1) < line.size()) shown = line.substr(static_cast<size_t>(column_ - 1), 80);
      }
      con.writeAt(kTopRow + r, 1, padText(shown, 80), normal);
    }
    if (foundLine_ >= first_ && foundLine_ < first_ + kWindowRows) {
      // The match's first column on screen: found at 65 with column_ 61 gives 5. It is below 1
      // when the match begins left of the window, so start and end are clipped to 1 and 80, and
      // nothing is painted when no part is visible.
      int from = foundColumn_ - column_ + 1;
      int length = static_cast<int>(search_.size());
      int start = std::max(from, 1), end = std::min(from + length - 1, 80);
      const std::string& line = text_.line(foundLine_);
      if (start <= end)
        con.writeAt(kTopRow + foundLine_ - first_, start,
                    line.substr(static_cast<size_t>(column_ + start - 2), static_cast<size_t>(end - start + 1)),
                    state_.colours.highlightBar);
    }
  }

  // F3's box; false when the user leaves it without a text.
  bool askForSearchText() {
    Console& con = state_.console;
    std::string covered = con.saveRectangle(6, 1, 13, 80);
    int colour = state_.colours.firstWindow;
    messageBox(state_, 8, 5, 11, 75, colour);
    con.writeAt(9, 7, text(11).substr(0, 66), colour);
    bool clear = false;
    EditResult edited = editLine(state_, 10, 7, state_.colours.fieldColour, padText(search_, kSearchWidth), clear, "");
    con.restoreRectangle(6, 1, covered);
    std::string wanted = trimRight(edited.text);
    // Leaving by another key or with an empty text keeps the earlier search text and match, so F5
    // can still continue from them.
    if (edited.lastKey != key::Enter || wanted.empty()) return false;
    search_ = wanted;
    // The old match belongs to the old text: 0 removes its highlight and makes F5 start from the
    // window's first line.
    foundLine_ = 0;
    return true;
  }

  // From the line and column on to the end of the file, chunk by chunk.
  void search(int line, int column) {
    // There is no wrap to the top. A failed search leaves the last match as it was, so another F5
    // looks from the same place again.
    std::string wanted = upperCase(search_);
    for (int n = line; text_.hasLine(n); ++n) {
      text_.load(n);
      std::string upper = upperCase(text_.line(n));
      size_t from = n == line ? static_cast<size_t>(column - 1) : 0;
      size_t at = from <= upper.size() ? upper.find(wanted, from) : std::string::npos;
      if (at == std::string::npos) continue;
      foundLine_ = n;
      foundColumn_ = static_cast<int>(at) + 1;
      showFound();
      return;
    }
    state_.console.beep();
    showTimedNotice(state_,
                    {.saveTop = 6,
                     .saveLeft = 1,
                     .saveBottom = 13,
                     .saveRight = 80,
                     .boxTop = 8,
                     .boxLeft = 25,
                     .boxBottom = 10,
                     .boxRight = 55,
                     .row = 9,
                     .column = 29,
                     .text = text(14).substr(0, 26),
                     .milliseconds = 2000},
                    state_.colours.firstWindow);
  }

  void showFound() {
    if (foundLine_ < first_ || foundLine_ >= first_ + kWindowRows) {
      first_ = foundLine_;
      // Near the end of the file the match moves down the window instead, so that the window stays
      // full.
      if (!text_.hasLine(first_ + kWindowRows - 1)) first_ = std::max(1, std::min(first_, lastFirstLine()));
    }
    int length = static_cast<int>(search_.size());
    // Columns move in steps of 60: a match at column 130 gives 1 + 60 * (129 / 60) = 121. The
    // match then starts in one of the first 60 screen columns, with at least 21 columns for its
    // text.
    if (foundColumn_ < column_ || foundColumn_ + length - 1 > column_ + 79)
      column_ = 1 + kFoundColumnStep * ((foundColumn_ - 1) / kFoundColumnStep);
  }

  SystemState& state_;
  std::string file_;
  std::vector<std::string> texts_;
  ViewerText text_;
  int first_ = 1;
  int column_ = 1;
  std::string search_;
  int foundLine_ = 0;
  int foundColumn_ = 0;
};

}  // namespace

void showOutputFile(SystemState& state, const std::string& file) { Viewer(state, file).run(); }

OutputViewer outputViewer() {
  // The title names the file for whoever shows it; the viewer's screen is the file itself.
  return [](SystemState& state, const std::string& file, const std::string&) { showOutputFile(state, file); };
}

}  // namespace kl
