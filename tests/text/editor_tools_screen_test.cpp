// Selection, clipboard, special characters and the F1 re-entry.
#include <gtest/gtest.h>

#include "main/text/character_picker.h"
#include "main/text/text_editors.h"
#include "tests/support/headless_system.h"

namespace kl {
namespace {

constexpr int kRow = 5, kColumn = 10;

// The tests often run several edits on one sys, so what one edit leaves in sys.state, such as the
// clipboard or the request, is there for the next. Each test gets a fresh sys.
class EditorTools : public ::testing::Test {
 protected:
  testing::HeadlessSystem sys;
  bool clear = false;
  std::string lastKey;  // the key that ended the last edit

  // The keys are queued before the call, because editLine returns only once one of them ends the
  // edit. The length of text is the width of the field, so expected results keep their trailing
  // blanks.
  std::string edit(const std::string& text, const std::string& keys, int column = kColumn) {
    sys.terminal.type(keys);
    EditResult edited = editLine(sys.state, kRow, column, sys.state.colours.fieldColour, text, clear, "");
    lastKey = edited.lastKey;
    return edited.text;
  }
  // For scripts in which no key leaves the field: the edit ends in ScriptExhausted and the screen
  // stays as it was at that moment, open lists included. lastKey keeps its earlier value.
  void editUntilTheScriptEnds(const std::string& text, const std::string& keys, int column = kColumn) {
    sys.terminal.type(keys);
    sys.terminal.setPatience(100);
    EXPECT_THROW(editLine(sys.state, kRow, column, sys.state.colours.fieldColour, text, clear, ""), ScriptExhausted);
  }
  std::vector<int> attributes(int row, int from, int to) {
    std::vector<int> a;
    for (int c = from; c <= to; ++c) a.push_back(sys.console().readAttributeAt(row, c));
    return a;
  }
};

// {Right} puts the cursor in column 11 and two shifted moves take it to 13. Both ends count, so
// columns 11 to 13 are marked, three cells for two moves.
TEST_F(EditorTools, ShiftMarksASelectionInTheSelectionColour) {
  editUntilTheScriptEnds("abcdef", "{Right}{Shift+Right}{Shift+Right}");
  int field = sys.state.colours.fieldColour, marked = sys.state.colours.alternateFieldColour;
  EXPECT_EQ(attributes(kRow, kColumn, kColumn + 5), (std::vector<int>{field, marked, marked, marked, field, field}));

  // On a MONO display the mark depends on the colour of the field: default text is marked with
  // firstWindow, and colour 78 with defaultText.
  sys.state.displayType = "MONO";
  sys.terminal.type("{Shift+Left}");
  sys.terminal.setPatience(100);
  EXPECT_THROW(editLine(sys.state, kRow, kColumn, sys.state.colours.defaultText, "abc", clear, ""), ScriptExhausted);
  EXPECT_EQ(sys.console().readAttributeAt(kRow, kColumn), sys.state.colours.firstWindow);
  sys.terminal.type("{Shift+Left}");
  EXPECT_THROW(editLine(sys.state, kRow, kColumn, 78, "abc", clear, ""), ScriptExhausted);
  EXPECT_EQ(sys.console().readAttributeAt(kRow, kColumn), sys.state.colours.defaultText);
}

TEST_F(EditorTools, ReleasingShiftOffersCutAndCopy) {
  editUntilTheScriptEnds("abcdef", "{Shift+Right}{wait 1000}");
  EXPECT_EQ(sys.text(5, 67, 75), "1   Cut  ");
  EXPECT_EQ(sys.text(6, 67, 75), "2   Copy ");
  EXPECT_EQ(sys.text(25, 1, 29), "Select Choice and Press Enter");
}

TEST_F(EditorTools, CutAndPasteRoundTrip) {
  sys.console().writeAt(25, 1, "help line", 7);
  // The first {Enter} takes Cut, the second leaves the field. The marked "bcd" goes and the rest
  // closes up, padded to the old width of ten.
  std::string cut = edit("abcdef    ", "{Right}{Shift+Right}{Shift+Right}{wait 1000}{Enter}{Enter}");
  EXPECT_EQ(cut, "aef       ");
  EXPECT_EQ(sys.state.editor.clipboard, "bcd");
  EXPECT_EQ(sys.text(25, 1, 9), "help line");  // the offer gives rows 3 to 8 and 25 back
  EXPECT_EQ(sys.text(4, 60, 80), std::string(21, ' '));

  std::string pasted = edit(cut, "{End}{Shift+Ins}{Enter}");
  EXPECT_EQ(pasted, "aefbcd    ");
}

TEST_F(EditorTools, CopyPastesInInsertModeAndRestoresOverwrite) {
  // In overwrite mode a plain paste of "abc" at the start would leave "abcdef" unchanged. The
  // expected "abcabcdef " therefore proves that the paste inserts.
  sys.state.editor.editMode = 'E';
  std::string text = edit("abcdef    ", "{Shift+Right}{Shift+Right}{wait 1000}{Down}{Enter}{Home}{Shift+Ins}{Enter}");
  EXPECT_EQ(text, "abcabcdef ");
  EXPECT_EQ(sys.state.editor.clipboard, "abc");
  EXPECT_EQ(sys.state.editor.editMode, 'E');
}

TEST_F(EditorTools, EscOrTypingDropsTheSelection) {
  sys.state.editor.clipboard = "old";
  // The cursor stands on b when X is typed, so X goes in there and d drops off the end. The
  // clipboard still holding "old" shows that nothing was cut or copied.
  EXPECT_EQ(edit("abcd", "{Shift+Right}{wait 1000}{Esc}X{Enter}"), "aXbc");
  EXPECT_EQ(sys.state.editor.clipboard, "old");
  // Typed while Shift still counts as held: no offer comes afterwards.
  EXPECT_EQ(edit("abcd", "{Shift+Right}X{wait 2000}{Enter}"), "aXbc");
  EXPECT_EQ(sys.state.editor.clipboard, "old");
}

TEST_F(EditorTools, PickerOffersBothListsBesideTheCursor) {
  sys.console().writeAt(20, 1, std::string(80, '='), 7);
  editUntilTheScriptEnds("abc", "{Ctrl+E}");
  // Cursor in column 10: the lists stand on the right.
  EXPECT_EQ(sys.text(5, 46, 74), "1   International Characters ");
  EXPECT_EQ(sys.text(6, 46, 74), "2   Greek & Mathematic       ");

  editUntilTheScriptEnds("abc", "{Ctrl+E}{Enter}");
  EXPECT_EQ(sys.text(6, 55, 59), "1   \x80");
  // Items fill rows 6 to 20, so item 15 is in row 20 and its character is \x80 + 14 = \x8E.
  EXPECT_EQ(sys.text(20, 55, 59), "15  \x8E");  // 40 items from row 5: 15 a page

  editUntilTheScriptEnds("abc", "{Ctrl+E}{Down}{Enter}{End}", 50);
  // Cursor in column 50: the lists stand on the left; Greek ends with 253.
  EXPECT_EQ(sys.text(5, 9, 13), "1   I");
  EXPECT_EQ(sys.text(6, 16, 20), "16  \xEF");
  EXPECT_EQ(sys.text(20, 16, 20), "30  \xFD");
}

TEST_F(EditorTools, PickedCharactersAreTypedAndTheScreenComesBack) {
  // The literal is split because a, b and c are hex digits and would otherwise be read as part of
  // the \x81 escape.
  EXPECT_EQ(edit("abc ", "{Ctrl+E}{Enter}{Down}{Enter}{wait 1}{Enter}"),
            "\x81"
            "abc");
  EXPECT_EQ(edit("abc ", "{End}{Ctrl+E}{Down}{Enter}{Enter}{wait 1}{Enter}"), "abc\xE0");
  EXPECT_EQ(edit("abc ", "{Ctrl+E}{Enter}{Esc}{Esc}{wait 1}{Enter}"), "abc ");
  for (int r = 3; r <= 25; ++r)
    if (r != kRow) {
      EXPECT_EQ(sys.row(r), std::string(80, ' ')) << r;
    }
}

TEST_F(EditorTools, PickSpecialCharacterAlone) {
  sys.terminal.type("{Down}{Enter}{End}{Enter}");
  EXPECT_EQ(pickSpecialCharacter(sys.state), "\xFD");
  sys.terminal.type("{Esc}");
  EXPECT_EQ(pickSpecialCharacter(sys.state), "");
}

TEST_F(EditorTools, FOneLeavesAndTheCallerComesBack) {
  // The cursor is at the third cell when {F1} ends the edit. The request stays in sys.state, so
  // the next call opens the picker without {Ctrl+E} and puts \x81 into that cell.
  EXPECT_EQ(edit("ab  ", "{Right}{Right}{F1}"), "ab  ");
  EXPECT_EQ(lastKey, "ALT");
  EXPECT_EQ(sys.state.editor.request, "ALT");
  // Called again with "ALT": the picker at once, its character at the remembered place.
  EXPECT_EQ(edit("ab  ", "{Enter}{Down}{Enter}{wait 1}{Enter}"), "ab\x81 ");
  EXPECT_EQ(sys.state.editor.request, "");

  edit("abcd ", "{Right}{Right}{Right}{F1}");
  sys.state.editor.request = "ESC";  // only the cursor goes back
  EXPECT_EQ(edit("abcd ", "X{Enter}"), "abcXd");

  // The cursor was left in column 11, but the second field covers columns 40 to 43, so X goes in
  // at its first cell.
  edit("abcd", "{Right}{F1}");
  // A remembered place outside the field is not used.
  EXPECT_EQ(edit("abcd", "X{Enter}", 40), "Xabc");
}

}  // namespace
}  // namespace kl
