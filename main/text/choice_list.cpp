/*
 * Draws a boxed list on the console and, unless the mode only draws, turns keys into moves of the
 * highlight until one ends the list. The constructor fixes the box and page layout from the item
 * count, run() draws and hands over to loop(), and handle() sends a key to movement, number entry,
 * letter search, line editing or the exit keys. The current item is the shared state: page and row
 * are computed from it, and the page is redrawn after a key that does not end the list. The answer
 * collects in result_, which run() returns.
 */
#include "main/text/choice_list.h"

#include <algorithm>

#include "main/console/boxes.h"
#include "main/console/system_state.h"
#include "main/text/edit_cursor.h"
#include "main/text/key_waiting.h"
#include "platform/bytes.h"

namespace kl {

namespace {

bool isPrintable(const std::string& key) { return key.size() == 1 && key[0] >= 32 && key[0] <= 126; }

bool isDigit(const std::string& key) { return key.size() == 1 && key[0] >= '0' && key[0] <= '9'; }

// F1..F10 as 1..10, F11 and F12 as 11 and 12; 0 for any other key.
int functionKeyNumber(const std::string& key) {
  if (key.size() != 2 || key[0] != '\0') return 0;
  for (int n = 1; n <= 12; ++n)
    if (static_cast<unsigned char>(key[1]) == functionKeyScanCode(n)) return n;
  return 0;
}

struct Mode {
  explicit Mode(ChoiceMode m)
      : kind(m),
        numberReturns(m == ChoiceMode::NumRun || m == ChoiceMode::NumRun2),
        exitKeys(m == ChoiceMode::NumRun2 || m == ChoiceMode::Choice2),
        reportsKey(exitKeys || m == ChoiceMode::Rels || m == ChoiceMode::Browse),
        drawOnly(m == ChoiceMode::Print || m == ChoiceMode::Menu),
        editable(m == ChoiceMode::Collect || m == ChoiceMode::ColName),
        records(m == ChoiceMode::Records || m == ChoiceMode::Browse),
        functions(m == ChoiceMode::Functions || m == ChoiceMode::Functions2) {}
  ChoiceMode kind;
  // Members are initialised in the order declared here, so exitKeys has to stay ahead of
  // reportsKey, whose initialiser reads it.
  bool numberReturns, exitKeys, reportsKey, drawOnly, editable, records, functions;
};

class ChoiceListRun {
 public:
  ChoiceListRun(SystemState& state, std::vector<std::string>& items, const ChoiceListOptions& options)
      : state_(state),
        mode_(options.mode),
        items_(items),
        n_(static_cast<int>(items.size())),
        top_(options.topRow),
        colour_(options.colour) {
    width_ = n_ > 0 ? static_cast<int>(items_[0].size()) : 0;
    if (options.align == BoxAlign::Left) {
      left_ = options.column;
      right_ = options.column + width_ + 1;
    } else {
      right_ = options.column;
      left_ = options.column - width_ - 1;
    }
    // With the top at 5, 40 items would pass row 20, so the bottom stops at 21 and a page has 15
    // rows; 2 items from row 4 give bottom 7 and 2 rows.
    bottom_ = top_ + n_ > 20 ? (options.mode == ChoiceMode::Menu2 ? 22 : 21) : top_ + n_ + 1;
    rows_ = bottom_ - top_ - 1;
    // A list starting so low that no row is left still gets one row, reaching below the usual
    // limit; an empty list keeps none.
    if (rows_ < 1) {
      rows_ = n_ > 0 ? 1 : 0;
      bottom_ = top_ + rows_ + 1;
    }
    int perPage = std::max(rows_, 1);
    // Pages count from 0: 40 items at 15 rows end on page 2, while 30 fill pages 0 and 1 exactly
    // and need the subtraction.
    lastPage_ = n_ % perPage == 0 ? std::max(n_ / perPage - 1, 0) : n_ / perPage;
    current_ = n_ == 0 ? 0 : options.mode == ChoiceMode::Check ? 1 : std::clamp(options.highlighted, 1, n_);
  }

  ChoiceListResult run(const ChoiceListOptions& options) {
    Console& con = state_.console;
    bool cursorVisible = con.screen().cursorVisible;
    int cursorRow = con.cursorRow(), cursorColumn = con.cursorColumn();
    if (mode_.kind != ChoiceMode::Print) drawStatusLine(options.statusText);
    ShadowCells shadow = rememberShadow(state_, top_, left_, bottom_, right_);
    if (options.explode) con.explodeBox(top_, left_, bottom_, right_, colour_, 20);
    drawFrame(state_, top_, left_, bottom_, right_, colour_);
    drawShadow(state_, shadow);
    if (options.preselection > 0) typeNumber(std::to_string(options.preselection));
    // The preselected number has moved the highlight; forgetting its digits lets the first digit
    // typed start a new number.
    typed_.clear();
    drawPage();
    result_.choice = current_;
    if (mode_.drawOnly) return result_;
    if (!mode_.editable) con.setCursor(false);
    if (mode_.functions) con.delay(200);
    loop();
    con.setCursor(cursorVisible);
    con.locate(cursorRow, cursorColumn);
    return result_;
  }

 private:
  int pageOf(int item) const { return item < 1 ? 0 : (item - 1) / std::max(rows_, 1); }
  int rowOf(int item) const { return item - pageOf(item) * rows_; }

  void drawStatusLine(std::string_view statusText) {
    Console& con = state_.console;
    if (statusText.size() < 3) {
      con.writeAt(25, 1, kChoiceHelpLine, state_.colours.statusLine);
      return;
    }
    std::string line = padText(statusText, 80);
    line.replace(72, 8, "Esc Exit");
    con.writeAt(25, 1, line, state_.colours.statusLine);
    con.writeAt(25, 1, "*", state_.colours.statusAlert);
  }

  void drawPage() {
    int first = pageOf(current_) * rows_ + 1;
    for (int r = 0; r < rows_; ++r) {
      int item = first + r;
      bool highlighted = item == current_ && mode_.kind != ChoiceMode::Print;
      std::string text = item <= n_ ? items_[item - 1] : "";
      state_.console.writeAt(top_ + 1 + r, left_ + 1, padText(text, width_),
                             highlighted ? state_.colours.highlightBar : colour_);
    }
    if (mode_.editable && current_ > 0) {
      showEditCursor(state_, overwrite_);
      state_.console.locate(top_ + rowOf(current_), left_ + 1 + column_);
    }
  }

  void moveTo(int item) {
    // Staying on the same item keeps the edit column; a new item starts at its first character.
    if (item == current_) return;
    current_ = item;
    column_ = 0;
  }

  // Digits typed so far select the first item that begins with them.
  bool typeNumber(const std::string& digits) {
    typed_ += digits;
    // The length test comes first and keeps std::stoi within five digits. With 40 items, 4 then 5
    // makes 45, which becomes 40 and selects the last item.
    if (typed_.size() > 5 || std::stoi(typed_) > n_) typed_ = std::to_string(n_);
    for (int i = 1; i <= n_; ++i)
      if (items_[i - 1].starts_with(typed_)) {
        moveTo(i);
        return true;
      }
    return false;
  }

  // The search text is matched against the item text after its number prefix.
  void searchLetter(char c) {
    search_ += upperCase(std::string(1, c));
    for (int i = 1; i <= n_; ++i) {
      const std::string& item = items_[i - 1];
      std::string text = item.size() > 4 ? upperCase(trimLeft(std::string_view(item).substr(4))) : "";
      if (text.starts_with(search_)) {
        moveTo(i);
        return;
      }
    }
    // No item matches, so the highlight goes to the top and the next letter starts a new search.
    moveTo(n_ > 0 ? 1 : 0);
    search_.clear();
  }

  void loop() {
    Console& con = state_.console;
    for (;;) {
      KeyWait wait;
      wait.betweenPolls = [&] { return numberDeadline_ >= 0 && con.milliseconds() >= numberDeadline_; };
      std::string key = waitForKey(state_, wait);
      // The wait ended on the number deadline, so the highlighted item is taken as if Enter had
      // been pressed.
      if (key.empty()) {
        finish(current_, key::Enter);
        return;
      }
      bool alt = con.isShiftStateSet(kAltBit);
      // Tested before Esc, so that Esc too answers a message with the highlighted item.
      if (mode_.kind == ChoiceMode::Message) {
        result_.choice = current_;
        return;
      }
      if (key == key::Esc || (alt && !mode_.functions)) {
        // Records does not report the key, so only this tells its caller Esc from the other keys
        // that leave with n + 1.
        if (mode_.records) result_.recordExit = RecordListExit::Escape;
        finish(n_ + 1, key::Esc);
        return;
      }
      if (handle(key)) return;
      drawPage();
    }
  }

  void finish(int choice, const std::string& key) {
    result_.choice = choice;
    if (mode_.reportsKey) result_.lastKey = key;
  }

  // One key; true when it ends the list.
  bool handle(const std::string& key) {
    // A digit continues a number only while no search is under way; during a search it belongs to
    // the search text. A key that is no digit cancels the number and its deadline.
    if (!isDigit(key) || !search_.empty()) {
      typed_.clear();
      numberDeadline_ = -1;
    }
    if (!isPrintable(key)) search_.clear();

    if (key == key::Down) {
      if (current_ < n_) moveTo(current_ + 1);
    } else if (key == key::Up) {
      if (current_ > 1) moveTo(current_ - 1);
    } else if (key == key::PgDn && mode_.kind != ChoiceMode::Browse) {
      // In Browse the key misses this branch and reaches exitKey, which ends the list and reports
      // PageDown.
      pageDown();
    } else if (key == key::PgUp && mode_.kind != ChoiceMode::Browse) {
      pageUp();
    } else if (key == key::Home) {
      if (n_ > 0) moveTo(1);
    } else if (key == key::End) {
      moveTo(n_);
    } else if (key == key::Enter || (key == key::F3 && mode_.records)) {
      if (!mode_.editable) {
        if (n_ == 0) return false;
        finish(current_, key);  // a browse list tells F3 from Enter
        return true;
      }
      // Enter walks an editable list downwards and ends it only on the last item.
      if (current_ >= n_) {
        finish(n_, key::Enter);
        return true;
      }
      moveTo(current_ + 1);
    } else if (mode_.editable) {
      return editKey(key);
    } else if (isDigit(key) && search_.empty()) {
      // A further digit that selects an item renews the deadline, so 12 can be typed without 1
      // being taken first if the digits come within 200 ms.
      if (typeNumber(key) && mode_.numberReturns) numberDeadline_ = state_.console.milliseconds() + kNumberReturnMs;
    } else if (isPrintable(key)) {
      searchLetter(key[0]);
    } else {
      return exitKey(key);
    }
    return false;
  }

  void pageDown() {
    if (n_ == 0) return;
    int page = pageOf(current_);
    // Goes to the bottom of the page first and only then to the next page: with 40 items at 15
    // rows, item 3 leads to 15, 16, 30, 31 and 40. On the bottom row of a full last page it
    // returns to that page's top.
    if (rowOf(current_) != rows_) {
      moveTo(std::min(page * rows_ + rows_, n_));
    } else {
      moveTo(std::min(page + 1, lastPage_) * rows_ + 1);
    }
  }

  void pageUp() {
    if (n_ == 0) return;
    int page = pageOf(current_);
    if (rowOf(current_) != 1)
      moveTo(page * rows_ + 1);
    else if (page > 0)
      moveTo(page * rows_);
  }

  // Keys that end the list in some modes; others are ignored.
  bool exitKey(const std::string& key) {
    int fkey = functionKeyNumber(key);
    if (mode_.kind == ChoiceMode::Functions && fkey >= 2) {
      // F2 gives 1 and F12 gives 11; the number comes from the key and is not checked against the
      // item count.
      finish(fkey - 1, key);
      return true;
    }
    if (mode_.kind == ChoiceMode::Functions2 && fkey >= 2 && fkey <= 10) {
      finish(fkey, key);
      return true;
    }
    if (mode_.exitKeys && (key == key::Right || key == key::Left || key == key::Tab || (fkey >= 1 && fkey <= 10))) {
      finish(n_ + 1, key == key::Right ? key::Enter : key);
      return true;
    }
    if (mode_.kind == ChoiceMode::Rels && (key == key::F4 || key == key::F5)) {
      finish(n_ + 1, key);
      return true;
    }
    if (mode_.kind == ChoiceMode::Browse) {
      result_.recordExit = key == key::PgDn   ? RecordListExit::PageDown
                           : key == key::PgUp ? RecordListExit::PageUp
                                              : RecordListExit::OtherKey;
      finish(n_ + 1, key);
      return true;
    }
    if (mode_.kind == ChoiceMode::Records) {
      finish(n_ + 1, key);
      return true;
    }
    return false;
  }

  // The editable lists: the highlighted item is a small overwrite/insert line.
  bool editKey(const std::string& key) {
    if (current_ == 0) return false;
    std::string& item = items_[current_ - 1];
    // Edits keep the item's length, and characters beyond the box width stay where they are.
    int length = std::min(static_cast<int>(item.size()), width_);
    if (length == 0) return key == key::F2 ? (finish(current_, key), true) : false;
    if (key == key::F2) {
      finish(current_, key);
      return true;
    }
    if (key == key::Ins) {
      overwrite_ = !overwrite_;
    } else if (key == key::Left) {
      if (column_ > 0) --column_;
    } else if (key == key::Right) {
      if (column_ < length - 1) ++column_;
    } else if (key == key::Del) {
      item.erase(column_, 1);
      // Refills the place at the line's end: deleting B from "ABCD" leaves "ACD" and then a blank.
      item.insert(length - 1, 1, ' ');
    } else if (key == key::Backspace) {
      if (column_ > 0) {
        --column_;
        item.erase(column_, 1);
        item.insert(length - 1, 1, ' ');
      }
    } else if (key == key::F6) {
      item.replace(0, length, std::string(length, ' '));
    } else if (isPrintable(key) && !(mode_.kind == ChoiceMode::ColName &&
                                     std::string_view("()+-*/%,.=<>[]:'").find(key[0]) != std::string_view::npos)) {
      if (overwrite_) {
        item[column_] = key[0];
      } else {
        item.insert(column_, 1, key[0]);
        item.erase(length, 1);
      }
      // Wraps to the start after the last column, which keeps column_ below length.
      column_ = column_ + 1 < length ? column_ + 1 : 0;
    }
    return false;
  }

  SystemState& state_;
  Mode mode_;
  std::vector<std::string>& items_;
  int n_;
  int top_, left_ = 0, right_ = 0, bottom_ = 0, width_ = 0, rows_ = 0, lastPage_ = 0;
  int colour_;
  int current_ = 0;
  std::string typed_;   // digits typed so far
  std::string search_;  // letters typed so far, upper-cased
  int64_t numberDeadline_ = -1;
  int column_ = 0;         // cursor in the editable modes
  bool overwrite_ = true;  // editable modes start in overwrite
  ChoiceListResult result_;
};

}  // namespace

ChoiceListResult choiceList(SystemState& state, std::vector<std::string>& items, const ChoiceListOptions& options) {
  return ChoiceListRun(state, items, options).run(options);
}

ChoiceListResult choiceList(SystemState& state, const std::vector<std::string>& items,
                            const ChoiceListOptions& options) {
  // Edits are made to this copy and are lost with it; being non-const, it also selects the
  // overload above and not this one again.
  std::vector<std::string> copy = items;
  return choiceList(state, copy, options);
}

}  // namespace kl
