/*
 * Runs the full-screen marking of picklist items. The items are read once into memory, and each
 * pass of the key loop draws the list, waits for a key, applies it and checks that a shortlist
 * still has something to show. Marks go to the file as they change, while the cursor and top row
 * are positions in the list currently shown, so they are clamped again whenever that list may have
 * shrunk. F2 leaves the loop, compacts the file and puts the old screen back.
 */
#include "main/procedures/picklist_screen.h"

#include <algorithm>
#include <vector>

#include "main/console/boxes.h"
#include "main/console/centred_text.h"
#include "main/console/system_state.h"
#include "main/formula/number_text.h"
#include "main/procedures/picklist_form.h"
#include "main/storage/form_storage.h"
#include "platform/bytes.h"
#include "platform/keys.h"

namespace kl {

namespace {

constexpr int kDefaultWidth = 35;
constexpr int kWidestItem = 65;
constexpr int kFirstRow = 5;
// Rows 5 to 21, just inside the box borders on rows 4 and 22.
constexpr int kRows = 17;
constexpr int kNoMarksMs = 1000;
constexpr char kShade = '\xB0';
constexpr char kDoubleLine = '\xCD';

class PicklistScreen {
 public:
  // The inside of the box is width + 6 columns: "( )  " takes 5, then the text, then one blank.
  // Width 35 gives 41 inside and 43 with the borders.
  PicklistScreen(SystemState& state, PicklistFile& file, int width)
      : state_(state), file_(file), n_(width), c_(centredColumn(static_cast<size_t>(width) + 6)) {}

  void run() {
    items_ = file_.items();
    Console& console = state_.console;
    std::string saved = console.saveRectangle(2, 1, 25, 80);
    for (int row = 3; row <= 24; ++row) console.writeAt(row, 1, std::string(80, kShade), state_.colours.defaultText);
    messageBox(state_, 4, c_, 22, c_ + n_ + 7, colour());
    console.writeAt(25, 1, padText("Space Bar=Mark   F4=Mark All   F5=Invert   F10=ShortList", 80),
                    state_.colours.statusLine);
    console.writeAt(25, 70, "F2=Continue", state_.colours.statusLine);
    for (;;) {
      draw();
      std::string key = console.waitForKey();
      if (key == key::F2) break;
      handle(key);
      keepShortlistShowing();
    }
    // The box drawn here needs no saving of its own, as rows 11 to 13 lie within the rectangle
    // restored next.
    file_.compact([&] { messageBox(state_, 11, 15, 13, 65, colour()); });
    console.restoreRectangle(2, 1, saved);
  }

 private:
  int colour() const { return state_.colours.overlaidWindow; }

  // The items the list shows: every one, or the marked ones in shortlist mode.
  std::vector<size_t> shown() const {
    // Holds positions in items_, not copies, so that a mark made in shortlist mode reaches the
    // right item.
    std::vector<size_t> list;
    for (size_t i = 0; i < items_.size(); ++i)
      if (!shortlist_ || items_[i].marked) list.push_back(i);
    return list;
  }

  int markedCount() const {
    return static_cast<int>(
        std::count_if(items_.begin(), items_.end(), [](const PicklistItem& i) { return i.marked; }));
  }

  void draw() {
    Console& console = state_.console;
    std::vector<size_t> list = shown();
    clampCursor(static_cast<int>(list.size()));
    for (int r = 0; r < kRows; ++r) {
      int at = top_ + r;
      int row = kFirstRow + r;
      std::string line(static_cast<size_t>(n_) + 6, ' ');
      int attribute = colour();
      if (at < static_cast<int>(list.size())) {
        const PicklistItem& item = items_[list[static_cast<size_t>(at)]];
        line = "( )  " + padText(item.text, static_cast<size_t>(n_)).substr(0, static_cast<size_t>(n_)) + " ";
        if (item.marked) line[1] = kPicklistMark;
        if (at == cursor_) attribute = state_.colours.highlightBar;
      }
      console.writeAt(row, c_ + 1, line, attribute);
    }
    bool more = top_ + kRows < static_cast<int>(list.size());
    // The note sits on the box's bottom border; six double-line characters mend the border when
    // nothing follows.
    console.writeAt(22, 38, more ? "(More)" : std::string(6, kDoubleLine), colour());
    std::string counts = numberText(static_cast<double>(items_.size())) + " Items -" +
                         numberText(static_cast<double>(markedCount())) + " Marked";
    console.writeAt(2, 1, std::string(80, ' '), state_.colours.statusLine);
    console.writeAt(2, centredColumn(counts.size()), counts, state_.colours.statusLine);
    if (shortlist_) console.writeAt(2, 1, "Shortlist Displayed", state_.colours.statusLine);
  }

  void clampCursor(int count) {
    // An empty list gives cursor 0 rather than -1, which also keeps the bounds of the next clamp
    // in order.
    cursor_ = std::clamp(cursor_, 0, std::max(count - 1, 0));
    // Moves the top row just far enough to show the cursor: with cursor 20 and top 0, the lower
    // bound is 20 - 17 + 1 = 4, so rows 4 to 20 show.
    top_ = std::clamp(top_, std::max(cursor_ - kRows + 1, 0), cursor_);
  }

  void handle(const std::string& key) {
    std::vector<size_t> list = shown();
    int count = static_cast<int>(list.size());
    if (key == key::Up) {
      // May go below 0; the clamp at the end of handle() brings it back.
      --cursor_;
    } else if (key == key::Down) {
      cursor_ = std::min(cursor_ + 1, count - 1);
    } else if (key == key::PgUp) {
      cursor_ -= kRows;
      top_ -= kRows;
    } else if (key == key::PgDn) {
      cursor_ += kRows;
      // The last page stays full: with 40 items, top goes 0, 17, 23 while the cursor goes 0, 17,
      // 34, and a further press puts it on 39.
      top_ = std::min(top_ + kRows, std::max(count - kRows, 0));
    } else if (key == key::Home) {
      cursor_ = top_ = 0;
    } else if (key == key::End) {
      top_ = std::max(count - kRows, 0);
      cursor_ = count - 1;
    } else if (key == " " && cursor_ < count) {
      PicklistItem& item = items_[list[static_cast<size_t>(cursor_)]];
      file_.setMark(item, !item.marked);
    } else if (key == key::F4 && cursor_ < count) {
      // The highlighted item decides for all: if it is unmarked everything becomes marked,
      // otherwise everything is unmarked. From a shortlist this therefore clears the marks, hidden
      // items included, and the full list must return.
      bool mark = !items_[list[static_cast<size_t>(cursor_)]].marked;
      for (PicklistItem& item : items_)
        if (item.marked != mark) file_.setMark(item, mark);
      shortlist_ = false;
    } else if (key == key::F5) {
      // Works on items_ and not on the shown list, so a shortlist changes over to the items that
      // were unmarked before.
      for (PicklistItem& item : items_) file_.setMark(item, !item.marked);
    } else if (key == key::F10) {
      shortlist_ = !shortlist_;
      cursor_ = top_ = 0;
    }
    // The list is worked out anew, because unmarking an item in shortlist mode removes it and the
    // count taken above no longer holds.
    clampCursor(static_cast<int>(shown().size()));
  }

  // A shortlist with nothing in it is no list: the user hears so and sees every item.
  void keepShortlistShowing() {
    // Reached by F10 with no marks, by unmarking the last shortlisted item, or by F5 when all were
    // marked.
    if (!shortlist_ || !shown().empty()) return;
    Console& console = state_.console;
    std::string saved = console.saveRectangle(8, 1, 14, 80);
    console.beep();
    messageBox(state_, 10, 20, 12, 60, colour());
    std::string text = "No Items Marked !";
    console.writeAt(11, centredColumn(text.size()), text, colour());
    console.delay(kNoMarksMs);
    console.restoreRectangle(8, 1, saved);
    shortlist_ = false;
    cursor_ = top_ = 0;
  }

  SystemState& state_;
  PicklistFile& file_;
  int n_;
  int c_;
  std::vector<PicklistItem> items_;
  bool shortlist_ = false;
  int cursor_ = 0;
  int top_ = 0;
};

}  // namespace

void showPicklist(SystemState& state, FormStorage& storage, int width) {
  // Widths such as 0 or 66 become 35; the widest, 65, makes a box of 73 columns, which fits the
  // 80-column screen.
  if (width < 1 || width > kWidestItem) width = kDefaultWidth;
  PicklistFile file(storage, state.terminalId);
  if (!file.exists()) return;
  PicklistScreen(state, file, width).run();
}

}  // namespace kl
