/*
 * Edits text in place on the screen, one key at a time, over a TextGrid of fixed size. editLine
 * and editBlock both build a TextEditor and call run, which draws the text, gives a running
 * spelling check its step, takes a key, lets process act on it and then wraps a block. Paste and
 * the spelling check do not change the text directly: they queue keys in the editor state's feed,
 * which nextKey empties before it turns to the keyboard. Selection, clipboard, edit mode and
 * requests live in that shared state, while grid, leave key and refusal flag belong to one run.
 */
#include <algorithm>
#include <vector>

#include "main/console/system_state.h"
#include "main/text/character_picker.h"
#include "main/text/choice_list.h"
#include "main/text/edit_cursor.h"
#include "main/text/key_waiting.h"
#include "main/text/spelling_check.h"
#include "main/text/text_editors.h"
#include "main/text/text_grid.h"
#include "platform/bytes.h"

namespace kl {

namespace {

// A control code is the letter's place in the alphabet; process also asks for the Ctrl state
// before acting on one.
constexpr int kCtrlD = 4, kCtrlE = 5, kCtrlP = 16, kCtrlS = 19;

struct Field {
  int top, left, colour;
  bool block;
  std::string_view mode;
};

struct Key {
  std::string text;
  bool shift = false, ctrl = false, alt = false;
  // Keys of more than one character give -1, so tests such as code > 31 fail for them. The
  // unsigned cast keeps characters above 127 positive.
  int code() const { return text.size() == 1 ? static_cast<unsigned char>(text[0]) : -1; }
  bool is(const std::string& k) const { return text == k; }
};

bool refusedByMode(std::string_view mode, int code) {
  std::string_view refused = mode == "F" ? "()+-*/%,.=<>[]':" : mode == "R" ? "()+-/%,.=<>[]':" : "";
  return code > 0 && refused.find(static_cast<char>(code)) != std::string_view::npos;
}

class TextEditor {
 public:
  // clearOnFirstKey is null for a block, so each use of clear_ tests the pointer first.
  TextEditor(SystemState& state, const Field& field, TextGrid grid, bool* clearOnFirstKey)
      : state_(state), field_(field), grid_(std::move(grid)), clear_(clearOnFirstKey) {}

  EditResult run() {
    reEnter();
    bool full = false;
    for (;;) {
      show();
      // Typing in the last cell moves the cursor one past the end. The test comes after show, so
      // that last character is still drawn, and before placeCursor, which needs a cell to stand
      // on.
      if (grid_.cursor >= grid_.size()) {  // a full field leaves by itself
        leaveKey_ = key::Enter;
        full = true;
        break;
      }
      placeCursor();
      // The check steps only on an empty feed, so it sees the text with its earlier replacement
      // fully typed. When it has fed keys or ended, the loop starts again to redraw before a key
      // is taken.
      if (ed().request == "SPELL" && ed().feed.empty()) {
        runSpellingStep();
        if (!ed().feed.empty() || ed().request != "SPELL") continue;
      }
      Key key = nextKey();
      if (key.text.empty()) continue;  // the wait ended for a Cut or Copy
      refused_ = false;
      bool leaving = process(key);
      // A refused key left the text as it was, so no wrap or pull-up may follow it.
      if (!refused_) wrapAfterKey(key.is(key::Backspace) || key.is(key::Del));
      // The user's mode returns only after the last fed key has been processed; 0 means that none
      // was saved.
      if (ed().feed.empty() && ed().modeAfterFeed) {
        ed().editMode = ed().modeAfterFeed;
        ed().modeAfterFeed = 0;
      }
      if (leaving) break;
    }
    finish(full);
    return {grid_.text, leaveKey_};
  }

 private:
  EditorState& ed() { return state_.editor; }
  bool concealed() const { return field_.mode == "C"; }
  bool overwrite() { return ed().editMode == 'E'; }
  int& cursor() { return grid_.cursor; }
  int screenRow(int p) const { return field_.top + grid_.lineOf(p); }
  int screenColumn(int p) const { return field_.left + grid_.columnOf(p); }
  // Both ends are included, and the cursor may stand on either side of the anchor: anchor 7 and
  // cursor 3 select the five characters 3 to 7.
  int selectionStart() { return std::min(ed().anchor, cursor()); }
  int selectionEnd() { return std::max(ed().anchor, cursor()); }

  int selectionColour() const {
    const ColourRoles& c = state_.colours;
    if (state_.displayType == "COLOR") return c.alternateFieldColour;
    // Without a colour display the selection takes whichever of two roles differs from the field's
    // own colour.
    return field_.colour == c.defaultText ? c.firstWindow : c.defaultText;
  }

  void show() {
    const std::string shown =
        concealed() ? padText(std::string(trimRight(grid_.text).size(), '*'), grid_.size()) : grid_.text;
    for (int i = 0; i < grid_.lines; ++i)
      state_.console.writeAt(field_.top + i, field_.left,
                             std::string_view(shown).substr(grid_.lineStart(i), grid_.width), field_.colour);
    if (!ed().selecting) return;
    for (int p = selectionStart(); p <= selectionEnd() && p < grid_.size(); ++p)
      state_.console.writeAt(screenRow(p), screenColumn(p), std::string(1, shown[p]), selectionColour());
  }

  void placeCursor() {
    showEditCursor(state_, overwrite());
    state_.console.locate(screenRow(cursor()), screenColumn(cursor()));
  }

  // Called again after F1: "ALT" picks a special character for the remembered place,
  // "ESC" only puts the cursor back there.
  void reEnter() {
    std::string request = ed().request;
    if (request != "ALT" && request != "ESC") return;
    ed().request.clear();
    int line = ed().rememberedRow - field_.top, column = ed().rememberedColumn - field_.left;
    ed().rememberedRow = 0;
    // The remembered place may lie outside this field; the cursor then stays where it is and no
    // character is picked.
    if (line < 0 || line >= grid_.lines || column < 0 || column >= grid_.width) return;
    cursor() = grid_.lineStart(line) + column;
    if (request != "ALT") return;
    show();
    placeCursor();
    std::string c = pickSpecialCharacter(state_);
    if (c.empty()) return;
    type(c[0]);
    // This character does not pass through run's key loop, so the wrap has to be done here.
    if (field_.block) wrapFirstLine(grid_);
  }

  Key nextKey() {
    if (!ed().feed.empty()) {
      // Fed keys carry no Shift, Ctrl or Alt, so a pasted "6" is typed even while the user still
      // holds Shift, and does not become an arrow.
      Key fed{ed().feed.front()};
      ed().feed.pop_front();
      return fed;
    }
    Console& con = state_.console;
    if (!afterBackspace_) con.flushKeyboard();  // held-down Backspace keeps repeating
    KeyWait wait;
    wait.repaintTime = field_.mode != "C" && field_.mode != "X";
    // When this returns true the wait ends with an empty key, which run skips before drawing
    // again.
    wait.betweenPolls = [this] { return shiftReleased(); };
    Key key{waitForKey(state_, wait)};
    if (key.text.empty()) return key;
    key.shift = con.isShiftStateSet(kLeftShiftBit) || con.isShiftStateSet(kRightShiftBit);
    key.ctrl = con.isShiftStateSet(kCtrlBit);
    key.alt = con.isShiftStateSet(kAltBit);
    ed().shiftHeld = key.shift;
    afterBackspace_ = key.is(key::Backspace);
    return key;
  }

  // The terminal tells of Shift only through shifted keys; the console takes it as
  // released a moment after the last one, and that ends a selection with the offer.
  bool shiftReleased() {
    Console& con = state_.console;
    bool held = con.isShiftStateSet(kLeftShiftBit) || con.isShiftStateSet(kRightShiftBit);
    bool released = ed().shiftHeld && !held;
    // Stored before the early return, so that one release is seen once and not again at every
    // poll.
    ed().shiftHeld = held;
    if (!released || !ed().selecting) return false;
    offerCutOrCopy();
    return true;
  }

  void offerCutOrCopy() {
    Console& con = state_.console;
    static const std::vector<std::string> kOffer = {"1   Cut  ", "2   Copy "};
    std::string box = con.saveRectangle(3, 60, 8, 80), status = con.saveRectangle(25, 1, 25, 80);
    int choice = choiceList(state_, kOffer,
                            {.topRow = 4, .column = 76, .colour = state_.colours.overlaidWindow, .explode = true})
                     .choice;
    con.restoreRectangle(3, 60, box);
    con.restoreRectangle(25, 1, status);
    int start = selectionStart(), end = selectionEnd();
    ed().selecting = false;
    // Leaving the list with Esc gives the item after the last, here 3: the selection is dropped
    // and the clipboard kept.
    if (choice > 2) return;
    // Copied before the cut changes the text, but stored in the clipboard only at the end, so a
    // refused cut leaves the old clipboard as it was.
    std::string selected = grid_.text.substr(start, end - start + 1);
    if (choice == 1) {
      // One edit for the whole selection: deleting it a character at a time would let the
      // word wrap move text into the part still to be deleted.
      if (cutSelection(grid_, start, end) == BlockEdit::Refused) return refuse();
      // The cut happens while waiting for a key, outside run's own wrapping, so it wraps here.
      wrapAfterKey(true);
    }
    ed().clipboard = selected;
  }

  // The word wrap after every key, and after a deletion the pull-up of the next line.
  void wrapAfterKey(bool deleted) {
    if (!field_.block) return;
    wrapFirstLine(grid_);
    if (deleted) pullUpAfterDeletion(grid_);
  }

  // A key that would push text out of the block does nothing but beep.
  void refuse() {
    state_.console.beep();
    refused_ = true;
  }

  void runSpellingStep() {
    SpellingTarget target{grid_.text, grid_.cursor, field_.top, field_.left, grid_.width, field_.colour};
    checkSpelling(state_, target);
    // The rest of the editor indexes the text by grid position, so its length must again equal the
    // grid's size.
    grid_.text.resize(static_cast<size_t>(grid_.size()), ' ');
    cursor() = std::clamp(cursor(), 0, grid_.size() - 1);
  }

  void type(char c) {
    // Blanks the whole field only if no key has yet been handled in it; the flag is cleared next,
    // so the second character does not wipe the first.
    if (clear_ && *clear_) grid_.text.assign(static_cast<size_t>(grid_.size()), ' ');
    if (clear_) *clear_ = false;
    state_.entry.fieldChanged = true;
    // In the last cell there is no room to push text along, so the character overwrites even in
    // insert mode. In a field of 10, typing at 9 moves the cursor to 10 and run leaves with Enter.
    if (overwrite() || cursor() == grid_.size() - 1)
      grid_.text[cursor()] = c;
    else
      insertCharacter(grid_, cursor(), c);
    ++cursor();
    ed().selecting = false;
  }

  void paste() {
    ed().selecting = false;
    if (ed().clipboard.empty()) return;
    // Saved only if nothing is saved yet, since the mode may already be the temporary 'I'.
    if (!ed().modeAfterFeed) ed().modeAfterFeed = ed().editMode;
    ed().editMode = 'I';
    for (char c : ed().clipboard) ed().feed.push_back(std::string(1, c));
  }

  // The position after the last non-blank character of a stretch, kept on its last cell.
  int afterText(int from, int length) const {
    // With a line of 10 cells, "abc" gives from + 3, a blank line gives from, and a full line
    // gives from + 9.
    int used = static_cast<int>(trimRight(std::string_view(grid_.text).substr(from, length)).size());
    return from + std::min(used, length - 1);
  }

  bool leaveWith(const Key& key) {
    leaveKey_ = key.text;
    return true;
  }

  // One key; true when it ends editing.
  bool process(const Key& key) {
    const int code = key.code();
    const int last = grid_.size() - 1;
    int& p = cursor();
    const int line = grid_.lineOf(p);
    if (key.ctrl && code == kCtrlS) {
      // A check shows the words it questions, and a concealed text must stay hidden.
      if (!concealed()) requestSpellingCheck(state_);
      return handled();
    }
    if (key.is(key::F1)) {
      // The place is kept as screen coordinates, so that reEnter can find the cell again when the
      // field is edited anew.
      ed().rememberedRow = screenRow(p);
      ed().rememberedColumn = screenColumn(p);
      ed().request = "ALT";
      leaveKey_ = "ALT";
      return true;
    }
    if (key.ctrl && code == kCtrlE) {
      std::string c = pickSpecialCharacter(state_);
      if (!c.empty()) type(c[0]);
      return handled();
    }
    // Ctrl+D and Ctrl+P pass; as codes below 32 that no later branch takes, they reach the last
    // one and end editing. Other Ctrl or Alt keys are ignored.
    if ((key.ctrl || key.alt) && !(key.ctrl && (code == kCtrlD || code == kCtrlP))) return false;

    // Esc goes on from here and also leaves the field.
    if (key.is(key::Esc) && ed().request == "SPELL") endSpellingCheck(state_);
    if (key.is(key::F2) && ed().request == "SPELL") ed().request.clear();
    if (key.is(key::F3)) state_.entry.searchPosition = 0;
    if (!key.is(key::F6)) state_.entry.firstF6 = false;
    if (code > 31 && refusedByMode(field_.mode, code)) return false;

    const bool right = key.is(key::Right) || (key.shift && code == '6');
    // With Shift held, the keypad arrows arrive as the digits 6, 4, 8 and 2. Up and down count
    // only in a block; in a line field those arrow keys end editing.
    const bool left = key.is(key::Left) || (key.shift && code == '4');
    const bool up = field_.block && (key.is(key::Up) || (key.shift && code == '8'));
    const bool down = field_.block && (key.is(key::Down) || (key.shift && code == '2'));
    // Nothing of a concealed text may reach the clipboard: there Shift only moves.
    if (key.shift && !concealed() && (right || left || up || down)) {
      // The anchor is set once, before the cursor first moves; further shifted moves only shift
      // the other end. At an edge they stop instead of leaving the field.
      if (!ed().selecting) {
        ed().selecting = true;
        ed().anchor = p;
      }
      if (right && p < last) ++p;
      if (left && p > 0) --p;
      if (up && line > 0) p -= grid_.width;
      if (down && line < grid_.lines - 1) p += grid_.width;
      return handled();
    }
    if (key.shift && (key.is(key::Ins) || code == '0')) {
      // The clear flag is left alone, so the first pasted character can still blank the field.
      paste();
      return false;
    }
    ed().selecting = false;

    if (right) {
      // At an edge a plain arrow ends editing and becomes the result's lastKey.
      if (p >= last) return leaveWith(key);
      ++p;
    } else if (left) {
      if (p == 0) return leaveWith(key);
      --p;
    } else if (up) {
      if (line == 0) return leaveWith(key);
      p -= grid_.width;
    } else if (down) {
      if (line == grid_.lines - 1) return leaveWith(key);
      p += grid_.width;
    } else if (code > 31) {
      type(static_cast<char>(code));
    } else if (key.is(key::Ins)) {
      ed().editMode = overwrite() ? 'I' : 'E';
    } else if (key.is(key::Backspace)) {
      if (p > 0) {
        --p;
        if (overwrite())
          grid_.text[p] = ' ';
        else
          deleteCharacters(grid_, p, 1);
      }
    } else if (key.is(key::Del)) {
      // In a block, deleteAtLineEnd is asked first; only when it does not apply is the one
      // character under the cursor deleted.
      BlockEdit edit = field_.block ? deleteAtLineEnd(grid_) : BlockEdit::NotApplicable;
      if (edit == BlockEdit::NotApplicable) deleteCharacters(grid_, p, 1);
      if (edit == BlockEdit::Refused) refuse();
    } else if (key.is(key::Home)) {
      // In a block, repeated Home goes to the line's start, then to the text's start, then leaves;
      // a line field has no middle step.
      if (field_.block && grid_.columnOf(p) != 0)
        p = grid_.lineStart(line);
      else if (p == 0)
        return leaveWith(key);
      else
        p = 0;
    } else if (key.is(key::End)) {
      int lineEnd = afterText(grid_.lineStart(line), grid_.width);
      // Only a line field is left by End. In a block a second End goes to the end of the whole
      // text and further ones stay there.
      if (!field_.block && p == lineEnd) return leaveWith(key);
      p = p != lineEnd ? lineEnd : afterText(0, grid_.size());
    } else if (field_.block && key.is(key::Enter)) {
      if (blockEnter(grid_)) return leaveWith(key);
    } else {
      // Whatever no branch above took ends editing, such as Esc, or Enter in a line field.
      return leaveWith(key);
    }
    return handled();
  }

  // A key handled inside the field: the clear-on-first-key option is used up.
  bool handled() {
    if (clear_) *clear_ = false;
    return false;
  }

  void finish(bool full) {
    ed().selecting = false;
    // Keys still waiting must not run on into the next field, and the mode they changed is put
    // back, also when a full field ends the run.
    ed().feed.clear();
    if (ed().modeAfterFeed) ed().editMode = ed().modeAfterFeed;
    ed().modeAfterFeed = 0;
    if (full) return;
    // Leading blanks are removed from a line field and the text is padded back to its fixed width;
    // a full field returned above keeps them.
    if (!field_.block) grid_.text = padText(trimLeft(grid_.text), grid_.size());
    show();
    state_.console.locate(field_.top, field_.left);
  }

  SystemState& state_;
  Field field_;
  TextGrid grid_;
  bool* clear_;
  std::string leaveKey_;
  bool afterBackspace_ = false;
  bool refused_ = false;
};

}  // namespace

EditResult editLine(SystemState& state, int row, int column, int colour, const std::string& text, bool& clearOnFirstKey,
                    std::string_view mode) {
  // An empty text has no cell for the cursor, so it comes back at once as if Enter had been
  // pressed.
  if (text.empty()) return {text, key::Enter};
  TextGrid grid(text, static_cast<int>(text.size()), 1);
  return TextEditor(state, Field{row, column, colour, false, mode}, std::move(grid), &clearOnFirstKey).run();
}

EditResult editBlock(SystemState& state, int topRow, int leftColumn, int width, int lines, int colour,
                     const std::string& text) {
  if (width < 1 || lines < 1) return {text, key::Enter};
  // Text beyond width x lines is cut off. The cast comes before the multiplication, so the product
  // is worked out as size_t.
  TextGrid grid(text.substr(0, static_cast<size_t>(width) * lines), width, lines);
  return TextEditor(state, Field{topRow, leftColumn, colour, true, ""}, std::move(grid), nullptr).run();
}

}  // namespace kl
