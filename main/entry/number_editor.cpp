/*
 * Edits integers, fixed-point and floating-point numbers in place, right-aligned in a field as
 * wide as the text passed in. The text is reduced to bare digits and a sign, keys change those
 * digits, and the screen text is laid out anew from them after each key, so separators and padding
 * are not edited themselves. With the cursor at the right end digits are appended as on a
 * calculator; further left they overwrite. A change that would outgrow the field is taken back.
 * Keys with no meaning here end the editing and go back to the caller.
 */
#include "main/entry/number_editor.h"

#include <algorithm>
#include <vector>

#include "main/console/system_state.h"
#include "main/entry/editor_common.h"
#include "main/text/edit_cursor.h"
#include "platform/keys.h"

namespace kl {

namespace {

enum class NumberKind { Integer, Fixed, Float };

// The number being typed: its digits (and, for floating point, the point where it was
// typed) without separators, and its sign. The screen text is made from it after every key.
class CalculatorNumber {
 public:
  // Decimals count for fixed-point numbers alone, and a negative count is taken as 0.
  CalculatorNumber(NumberKind kind, int decimals, int numberFormat, int width)
      : kind_(kind), decimals_(kind == NumberKind::Fixed ? std::max(decimals, 0) : 0), width_(width) {
    // Number format 2 swaps the two characters: comma as the point, point as the separator.
    point_ = numberFormat == 2 ? ',' : '.';
    separator_ = numberFormat == 2 ? '.' : ',';
  }

  // With point and two decimals, -1,234.50 becomes the digits 123450 and a minus sign.
  void read(const std::string& text) {
    digits_.clear();
    negative_ = text.find('-') != std::string::npos;
    std::string whole, fraction;
    bool afterPoint = false;
    for (char c : text) {
      if (c == point_) afterPoint = true;
      if (c < '0' || c > '9') continue;
      (afterPoint ? fraction : whole) += c;
    }
    if (kind_ == NumberKind::Fixed) {
      // The fraction is filled or cut to exactly the decimals, because fixed-point digits hold no
      // point and the last ones are taken as the fraction: 1.5 with two decimals becomes 150.
      fraction.resize(static_cast<size_t>(decimals_), '0');
      bool anyDigit = text.find_first_of("0123456789") != std::string::npos;
      // A text without digits stays an empty number instead of turning into zeros.
      digits_ = anyDigit ? whole + fraction : "";
    } else if (kind_ == NumberKind::Float && afterPoint) {
      // The stored point is a full stop whatever the number format; layout puts in the one to
      // show.
      digits_ = whole + "." + fraction;
    } else {
      digits_ = whole;
    }
    canonical();
  }

  // The text in the field's width, and the column (0-based) of each digit in it.
  std::string shown(std::vector<int>* columns = nullptr) const {
    std::vector<int> places;
    std::string body = layout(places);
    // Right-aligned: 1,234 in a width of 8 gets 3 blanks, so its second digit, at position 2 of
    // the body, is shown in column 5.
    int pad = width_ - static_cast<int>(body.size());
    if (columns) {
      columns->clear();
      for (int p : places) columns->push_back(p + pad);
    }
    return std::string(static_cast<size_t>(std::max(pad, 0)), ' ') + body;
  }

  // Measures the laid-out text, with sign, separators and the zero before the point.
  bool fits() const { return static_cast<int>(layout().size()) <= width_; }
  int digitCount() const { return static_cast<int>(digits_.size()); }
  bool empty() const { return digits_.empty(); }
  bool hasPoint() const { return digits_.find('.') != std::string::npos; }

  // Typed at the right end; false when the number would not fit.
  bool append(char c) {
    return change([&] { digits_ += c; });
  }
  bool replaceAt(int i, char c) {
    return change([&] { digits_[static_cast<size_t>(i)] = c; });
  }
  void removeAt(int i) {
    // The index is -1 when Backspace meets an empty number.
    if (i < 0 || i >= digitCount()) return;
    digits_.erase(static_cast<size_t>(i), 1);
    canonical();
  }
  void clear() {
    digits_.clear();
    negative_ = false;
  }
  void makeNegative() {
    // An empty number takes no sign, so a minus has to follow a digit.
    if (!empty()) negative_ = true;
  }

 private:
  template <typename Change>
  bool change(Change apply) {
    // The width is known only after the layout, so the change is made first and undone if it does
    // not fit: in a width of 5, 1,234 still fits but a fifth digit would give 12,345 and is
    // refused.
    std::string before = digits_;
    apply();
    canonical();
    if (fits()) return true;
    digits_ = before;
    return false;
  }

  // A leading zero in front of other digits is dropped (it would show as a blank).
  void canonical() {
    // Fixed-point numbers keep as many digits as decimals, so zeros of the fraction survive: 0005
    // with two decimals becomes 05, shown as 0.05. The other kinds keep one digit, and the test
    // for the point keeps the zero of 0.5.
    size_t keep = kind_ == NumberKind::Fixed ? static_cast<size_t>(decimals_) : 1;
    while (digits_.size() > keep && digits_[0] == '0' && digits_[1] != '.') digits_.erase(0, 1);
    if (digits_.empty()) negative_ = false;
  }

  // The number's text without padding; places[i] is the position of digit i.
  std::string layout(std::vector<int>& places) const {
    places.assign(digits_.size(), -1);
    if (digits_.empty()) return "";
    int wholeDigits = static_cast<int>(digits_.size());
    // May go below zero: the single digit 5 with two decimals gives -1.
    if (kind_ == NumberKind::Fixed) wholeDigits -= decimals_;
    if (kind_ == NumberKind::Float && hasPoint()) wholeDigits = static_cast<int>(digits_.find('.'));
    std::string text = negative_ ? "-" : "";
    // This zero is not among the digits and gets no place, so the cursor cannot stand on it.
    if (wholeDigits <= 0 && kind_ == NumberKind::Fixed) text += '0';
    for (int i = 0; i < wholeDigits; ++i) {
      int left = wholeDigits - i;
      // A separator goes before a digit when a multiple of three digits is left: 1234567 gets one
      // before the 2 and one before the 5.
      if (i > 0 && left % 3 == 0) text += separator_;
      places[static_cast<size_t>(i)] = static_cast<int>(text.size());
      text += digits_[static_cast<size_t>(i)];
    }
    if (kind_ == NumberKind::Fixed && decimals_ > 0) {
      text += point_;
      // Fills the gap between the point and the digits there are: with -1 whole digits one zero is
      // added, and 5 shows as 0.05.
      for (int z = 0; z < -wholeDigits; ++z) text += '0';
      for (int i = std::max(wholeDigits, 0); i < digitCount(); ++i) {
        places[static_cast<size_t>(i)] = static_cast<int>(text.size());
        text += digits_[static_cast<size_t>(i)];
      }
    }
    if (kind_ == NumberKind::Float && hasPoint()) {
      // The typed point counts as a digit with its own place, so the cursor can stop on it and it
      // can be deleted.
      places[static_cast<size_t>(wholeDigits)] = static_cast<int>(text.size());
      text += point_;
      for (int i = wholeDigits + 1; i < digitCount(); ++i) {
        places[static_cast<size_t>(i)] = static_cast<int>(text.size());
        text += digits_[static_cast<size_t>(i)];
      }
    }
    return text;
  }
  std::string layout() const {
    std::vector<int> places;
    return layout(places);
  }

  NumberKind kind_;
  int decimals_;
  int width_;
  char point_ = '.', separator_ = ',';
  std::string digits_;
  bool negative_ = false;
};

// Holds the cursor and turns keys into changes of the number. The cursor is an index into the
// digits, not a screen column, so it stays on its digit when separators shift.
class NumberEditor {
 public:
  NumberEditor(SystemState& state, const FieldPlace& place, int width, bool& clear, NumberKind kind, int decimals)
      : state_(state),
        place_(place),
        width_(width),
        clear_(clear),
        number_(kind, decimals, state.settings.numberFormat, width),
        kind_(kind) {}

  EditResult run(const std::string& text) {
    number_.read(text);
    // Editing starts at the right end, ready to append.
    cursor_ = number_.digitCount();
    EditColours colours = editColours(state_, place_.colour);
    for (;;) {
      show(colours);
      std::string key = nextEditorKey(state_);
      if (!handle(key)) {
        state_.console.writeAt(place_.row, place_.column, number_.shown(), place_.colour);
        return {number_.shown(), key};
      }
      // A cursor key handled here also ends the chance to clear; a key that leaves the field
      // returns before this and keeps the flag as it was.
      clear_ = false;
    }
  }

 private:
  bool appending() const { return cursor_ >= number_.digitCount(); }

  void show(const EditColours& colours) {
    std::vector<int> columns;
    std::string text = number_.shown(&columns);
    Console& console = state_.console;
    console.writeAt(place_.row, place_.column, text, colours.field);
    int at = appending() || columns.empty() ? width_ - 1 : columns[static_cast<size_t>(cursor_)];
    // Keeps the cursor inside the field; the width is at least 1, as editNumber turns empty texts
    // away.
    at = std::clamp(at, 0, width_ - 1);
    console.writeAt(place_.row, place_.column + at, text.substr(static_cast<size_t>(at), 1), colours.cursor);
    showEditCursor(state_, !appending());
    console.locate(place_.row, place_.column + at);
  }

  // One key; false when it ends editing.
  bool handle(const std::string& key) {
    if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') {
      typeDigit(key[0]);
    } else if (key == "." || key == ",") {
      char point = state_.settings.numberFormat == 2 ? ',' : '.';
      // The point is taken in floating-point numbers, at the right end and once; in other cases
      // the key is swallowed without leaving the field.
      if (kind_ == NumberKind::Float && key[0] == point && appending() && !number_.hasPoint()) {
        if (clear_) number_.clear();
        number_.append('.');
        cursor_ = number_.digitCount();
      }
    } else if (key == "-") {
      // A second minus does not remove the sign; it goes when the digits are gone.
      if (appending()) number_.makeNegative();
    } else if (key == key::Backspace || key == key::Del) {
      // At the right end both keys delete the last digit. Further left they delete the one under
      // the cursor, and Backspace also steps left.
      int at = appending() ? number_.digitCount() - 1 : cursor_;
      number_.removeAt(at);
      if (!appending() && cursor_ > 0 && key == key::Backspace) --cursor_;
      // The number may have lost leading zeros as well, so the cursor is brought back within the
      // digits.
      cursor_ = std::min(cursor_, number_.digitCount());
    } else if (key == key::Left) {
      // On the first digit, or in an empty number, Left leaves the field.
      if (cursor_ == 0 || number_.empty()) return false;
      cursor_ = appending() ? number_.digitCount() - 1 : cursor_ - 1;
    } else if (key == key::Right) {
      // Right moves from the last digit to the right end first and leaves from there.
      if (appending()) return false;
      ++cursor_;
    } else if (key == key::Home) {
      if (number_.empty() || cursor_ == 0) return false;
      cursor_ = 0;
    } else if (isPrintable(key)) {
      // Other characters have no place in a number.
    } else {
      return false;
    }
    return true;
  }

  void typeDigit(char c) {
    if (clear_) {
      number_.clear();
      cursor_ = 0;
    }
    if (appending()) {
      number_.append(c);
      // Taken from the number and not counted up, because appending may be refused or may drop a
      // leading zero: 5 typed after 0 gives 5, with the cursor at 1.
      cursor_ = number_.digitCount();
    } else if (number_.replaceAt(cursor_, c)) {
      ++cursor_;
    }
    state_.entry.fieldChanged = true;
  }

  SystemState& state_;
  FieldPlace place_;
  int width_;
  bool& clear_;
  CalculatorNumber number_;
  NumberKind kind_;
  int cursor_ = 0;  // the digit under the overwrite cursor; digitCount() at the right end
};

EditResult editNumber(SystemState& state, const FieldPlace& place, const std::string& text, bool& clear,
                      NumberKind kind, int decimals) {
  // The text's length is the field's width, so an empty text leaves no room to edit and the field
  // is passed as if by Enter.
  if (text.empty()) return {text, key::Enter};
  return NumberEditor(state, place, static_cast<int>(text.size()), clear, kind, decimals).run(text);
}

}  // namespace

// Digits behind a point in the text are dropped on reading: 12.5 is edited as 12.
EditResult editInteger(SystemState& state, const FieldPlace& place, const std::string& text, bool& clearOnFirstKey) {
  return editNumber(state, place, text, clearOnFirstKey, NumberKind::Integer, 0);
}

// No point is typed here, the digits move in from the right: 1, 2, 3 with two decimals show 0.01,
// 0.12 and 1.23.
EditResult editFixed(SystemState& state, const FieldPlace& place, const std::string& text, bool& clearOnFirstKey,
                     int decimals) {
  return editNumber(state, place, text, clearOnFirstKey, NumberKind::Fixed, decimals);
}

// The user types the point, and the fraction is as long as typed; the 0 for decimals has no
// effect.
EditResult editFloat(SystemState& state, const FieldPlace& place, const std::string& text, bool& clearOnFirstKey) {
  return editNumber(state, place, text, clearOnFirstKey, NumberKind::Float, 0);
}

}  // namespace kl
