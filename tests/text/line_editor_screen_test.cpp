/*
 * Runs the line editor on scripted keys and checks the text it returns, the key that ended the
 * edit and what is left on the screen. Most behaviour is given as rows of a table that pass
 * through one parameterised test, while cases that need several edits, a look at the screen in
 * mid-edit or other state have tests of their own. Keys are queued first and editLine then
 * consumes them, so a script must either end the edit or be expected to run out. The edit mode and
 * the clear flag live outside the editor and are set before the call.
 */
#include <gtest/gtest.h>

#include "main/console/date_line.h"
#include "main/text/text_editors.h"
#include "tests/support/headless_system.h"

namespace kl {
namespace {

constexpr int kRow = 5, kColumn = 10;

// The length of text is the width of the field, so text and expected are equally long. The rows
// below fill the members by position: a row that sets mode must also state editMode, and one that
// sets clear must state both.
struct LineCase {
  std::string name, text, keys;
  std::string expected, lastKey;
  char editMode = 'I';
  std::string mode = "";
  bool clear = false;
};
// Has to stay in the namespace of LineCase, where googletest finds it by argument lookup. Without
// it a failing case would be printed as raw bytes instead of its name.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class LineEditor : public ::testing::TestWithParam<LineCase> {
 protected:
  testing::HeadlessSystem sys;
};

TEST_P(LineEditor, EditsAndLeaves) {
  const LineCase& c = GetParam();
  sys.state.editor.editMode = c.editMode;
  sys.terminal.type(c.keys);
  // The parameter is const, but editLine changes the flag it is given, so it gets a copy.
  bool clear = c.clear;
  EditResult edited = editLine(sys.state, kRow, kColumn, sys.state.colours.fieldColour, c.text, clear, c.mode);
  const std::string& result = edited.text;
  EXPECT_EQ(result, c.expected);
  EXPECT_EQ(keyName({edited.lastKey, 0}), keyName({c.lastKey, 0}));
  // Fails when the editor leaves too early and keys remain, which the text alone might not show.
  EXPECT_TRUE(sys.terminal.scriptDone());
  // Concealed text appears as stars, so only in the other modes must the screen match the result.
  if (c.mode != "C") {
    EXPECT_EQ(sys.text(kRow, kColumn, kColumn + static_cast<int>(c.text.size()) - 1), result);
  }
}

// Insert mode pushes the last character out: X before "abcd" gives "Xabc". Filling the last cell
// ends the edit with Enter by itself, which is why some scripts have no {Enter}. The two UTF-8
// bytes C3 A9 arrive as the single code page byte 82. Mode F drops + * ( ) from its input, while R
// lets the star through but drops + and the colon.
INSTANTIATE_TEST_SUITE_P(
    Typing, LineEditor,
    ::testing::Values(LineCase{"IntoBlanks", "     ", "ab{Enter}", "ab   ", key::Enter},
                      LineCase{"InsertDropsTheLastCharacter", "abcd", "X{Enter}", "Xabc", key::Enter},
                      LineCase{"Overwrite", "abcd", "X{Enter}", "Xbcd", key::Enter, 'E'},
                      LineCase{"InsTogglesTheMode", "abcd", "{Ins}X{Enter}", "Xbcd", key::Enter},
                      LineCase{"InsertAtTheLastPositionReplaces", "abcd", "{End}X", "abcX", key::Enter},
                      LineCase{"AFullFieldLeavesWithEnter", "   ", "xyz", "xyz", key::Enter},
                      LineCase{"AndKeepsItsLeadingBlanks", "     ", "{Right}{Right}abc", "  abc", key::Enter, 'E'},
                      LineCase{"LeadingBlanksGoOnLeaving", "  ABC", "{Esc}", "ABC  ", key::Esc},
                      LineCase{"CodePageCharacters", "   ", "\xC3\xA9{Enter}", "\x82  ", key::Enter},
                      LineCase{"ClearOnFirstKey", "abc", "x{Enter}", "x  ", key::Enter, 'I', "", true},
                      LineCase{"ClearCancelledByAMove", "abc", "{Right}x{Enter}", "axb", key::Enter, 'I', "", true},
                      LineCase{"FRefusesFormulaCharacters", "     ", "a+b*c(){Enter}", "abc  ", key::Enter, 'I', "F"},
                      LineCase{"RAllowsTheStar", "     ", "a+b*c:{Enter}", "ab*c ", key::Enter, 'I', "R"}));

// With the cursor on c, {Backspace} removes b. Insert mode closes the gap and gives "acd ",
// overwrite leaves a blank and gives "a cd". {Del} closes the gap even in overwrite: two of them
// on b turn "abcd" into "ad  ".
INSTANTIATE_TEST_SUITE_P(
    Deleting, LineEditor,
    ::testing::Values(LineCase{"BackspaceInInsert", "abcd", "{Right}{Right}{Backspace}{Enter}", "acd ", key::Enter},
                      LineCase{"BackspaceInOverwrite", "abcd", "{Right}{Right}{Backspace}{Enter}", "a cd", key::Enter,
                               'E'},
                      LineCase{"BackspaceAtTheStart", "abcd", "{Backspace}{Enter}", "abcd", key::Enter},
                      LineCase{"Del", "abcd", "{Right}{Del}{Del}{Enter}", "ad  ", key::Enter, 'E'},
                      LineCase{"DelAtTheEnd", "abcd", "{End}{Del}{Enter}", "abc ", key::Enter}));

// {Home} and {End} move first and leave only when the cursor is already there. {End} goes to the
// first blank after the text, or to the last cell when the field is full.
INSTANTIATE_TEST_SUITE_P(
    Moving, LineEditor,
    ::testing::Values(LineCase{"HomeTwiceLeaves", "abc  ", "{Right}{Home}{Home}", "abc  ", key::Home},
                      LineCase{"HomeAtTheStartLeaves", "abc", "{Home}", "abc", key::Home},
                      LineCase{"EndGoesAfterTheText", "ab   ", "{End}X{Enter}", "abX  ", key::Enter},
                      LineCase{"EndTwiceLeaves", "ab   ", "{End}{End}", "ab   ", key::End},
                      LineCase{"EndInAFullFieldStaysOnTheLastCell", "abc", "{End}{End}", "abc", key::End},
                      LineCase{"RightAtTheEndLeaves", "ab", "{Right}{Right}", "ab", key::Right},
                      LineCase{"LeftAtTheStartLeaves", "ab", "{Right}{Left}{Left}", "ab", key::Left}));

// In the row of ignored keys it is the final {Ctrl+D} that ends the edit, with \x04. {F1} reports
// "ALT" rather than a key code, and " ab" comes back without its leading blank.
INSTANTIATE_TEST_SUITE_P(
    Leaving, LineEditor,
    ::testing::Values(
        LineCase{"Tab", "ab", "{Tab}", "ab", key::Tab}, LineCase{"Up", "ab", "{Up}", "ab", key::Up},
        LineCase{"Down", "ab", "{Down}", "ab", key::Down}, LineCase{"PgDn", "ab", "{PgDn}", "ab", key::PgDn},
        LineCase{"F2", "ab", "{F2}", "ab", key::F2}, LineCase{"F12", "ab", "{F12}", "ab", key::F12},
        LineCase{"ShiftTab", "ab", "{Shift+Tab}", "ab", key::ShiftTab},
        LineCase{"CtrlAndAltKeysAreIgnored", "ab", "{Ctrl+X}{Alt+X}{Ctrl+Right}{Alt+F2}{Ctrl+D}", "ab", "\x04"},
        LineCase{"CtrlP", "ab", "{Ctrl+P}", "ab", "\x10"}, LineCase{"F1", " ab", "{Right}{F1}", "ab ", "ALT"}));

class LineEditorScreen : public ::testing::Test {
 protected:
  testing::HeadlessSystem sys;
  bool clear = false;

  // Edits until the script runs out, so the screen can be seen in the middle of editing.
  void editUntilTheScriptEnds(const std::string& text, const std::string& keys, std::string_view mode = "") {
    sys.terminal.type(keys);
    sys.terminal.setPatience(100);
    EXPECT_THROW(editLine(sys.state, kRow, kColumn, sys.state.colours.fieldColour, text, clear, mode), ScriptExhausted);
  }
};

TEST_F(LineEditorScreen, ConcealedTextShowsOnlyStars) {
  editUntilTheScriptEnds("        ", "abc", "C");
  EXPECT_EQ(sys.text(kRow, kColumn, kColumn + 7), "***     ");
  EXPECT_EQ(sys.console().cursorColumn(), kColumn + 3);

  sys.terminal.type("abc{Enter}");
  std::string result = editLine(sys.state, kRow, kColumn, sys.state.colours.fieldColour, "        ", clear, "C").text;
  EXPECT_EQ(result, "abc     ");
  EXPECT_EQ(sys.text(kRow, kColumn, kColumn + 7), "***     ");

  // Shift only moves: nothing concealed can be cut or copied.
  sys.terminal.type("ab{Shift+Left}{wait 1000}X{Enter}");
  // {Shift+Left} steps back onto b, so X lands between a and b. The wait gives an offer to cut or
  // copy time to appear, and the empty clipboard shows that nothing was taken.
  result = editLine(sys.state, kRow, kColumn, sys.state.colours.fieldColour, "        ", clear, "C").text;
  EXPECT_EQ(result, "aXb     ");
  EXPECT_EQ(sys.state.editor.clipboard, "");
}

TEST_F(LineEditorScreen, CursorShapeFollowsTheEditMode) {
  editUntilTheScriptEnds("abc", "");
  EXPECT_EQ(std::pair(sys.console().screen().cursorStart, sys.console().screen().cursorEnd), std::pair(5, 7));
  // The runs share one sys and nothing here sets editMode between them, so keep their order.
  editUntilTheScriptEnds("abc", "{Ins}");
  EXPECT_EQ(std::pair(sys.console().screen().cursorStart, sys.console().screen().cursorEnd), std::pair(0, 12));
  sys.state.displayType = "MONO";
  editUntilTheScriptEnds("abc", "{Ins}");
  EXPECT_EQ(std::pair(sys.console().screen().cursorStart, sys.console().screen().cursorEnd), std::pair(11, 13));
}

// The flag is handed over by reference and outlives the call. {Tab} leaves without using it up,
// whereas {Right} stays in the field and spends it, although no text was typed.
TEST_F(LineEditorScreen, ClearOnFirstKeyIsUsedUpByTheFirstKeyInTheField) {
  clear = true;
  sys.terminal.type("{Tab}");
  editLine(sys.state, kRow, kColumn, 7, "abc", clear, "");
  EXPECT_TRUE(clear);  // a key that leaves keeps it for the next call
  sys.terminal.type("{Right}{Tab}");
  editLine(sys.state, kRow, kColumn, 7, "abc", clear, "");
  EXPECT_FALSE(clear);
}

TEST_F(LineEditorScreen, EntryScreenMarks) {
  sys.state.entry.firstF6 = true;
  sys.state.entry.searchPosition = 12;
  // {F6} as the very first key leaves firstF6 set. In the next edit {Right} comes before {F3}, and
  // both firstF6 and searchPosition are reset. Moving does not count as a change; only the typed x
  // sets fieldChanged.
  sys.terminal.type("{F6}");
  editLine(sys.state, kRow, kColumn, 7, "abc", clear, "");
  EXPECT_TRUE(sys.state.entry.firstF6);
  EXPECT_FALSE(sys.state.entry.fieldChanged);
  sys.terminal.type("{Right}{F3}");
  editLine(sys.state, kRow, kColumn, 7, "abc", clear, "");
  EXPECT_FALSE(sys.state.entry.firstF6);
  EXPECT_EQ(sys.state.entry.searchPosition, 0);
  EXPECT_FALSE(sys.state.entry.fieldChanged);
  sys.terminal.type("x{Enter}");
  editLine(sys.state, kRow, kColumn, 7, "abc", clear, "");
  EXPECT_TRUE(sys.state.entry.fieldChanged);
}

TEST_F(LineEditorScreen, TheTimeIsRepaintedExceptInModesCAndX) {
  const std::string time = timeText(9, 0);
  const int from = 80 - static_cast<int>(time.size());
  // Only the first run, with an empty mode, is compared with the time, so its 21 seconds must pass
  // while the clock still reads nine. Keep that mode first: the later runs only look for blanks.
  for (std::string mode : {"", "C", "X"}) {
    // Wiped before each run, or the time painted by the first would still stand there for C and X.
    sys.console().writeAt(1, 1, std::string(80, ' '), 7);
    sys.terminal.type("{wait 21000}{Enter}");
    editLine(sys.state, kRow, kColumn, 7, "abc", clear, mode);
    EXPECT_EQ(sys.text(1, from, 79), mode.empty() ? time : std::string(time.size(), ' ')) << mode;
  }
}

TEST_F(LineEditorScreen, TheScreenSaverTakesOverAfterThreeMinutes) {
  // 181 seconds is just past the three minutes. Had the x reached the field, the result would be
  // "xab".
  sys.terminal.type("{wait 181000}x{Enter}");  // the x only wakes the screen
  std::string result = editLine(sys.state, kRow, kColumn, 7, "abc", clear, "").text;
  EXPECT_EQ(result, "abc");
  EXPECT_EQ(sys.text(kRow, kColumn, kColumn + 2), "abc");
}

TEST_F(LineEditorScreen, TypeAheadIsDroppedButABurstIsNot) {
  sys.terminal.type("ab");
  // "ab" is half a second old when the editor starts and is dropped, while "cd{Enter}" arrives
  // just before the call and is kept. Other tests rely on this when they queue a whole script
  // right before editLine.
  sys.terminal.sleep(500);  // typed long before the editor asked
  sys.terminal.type("cd{Enter}");
  EXPECT_EQ(editLine(sys.state, kRow, kColumn, 7, "    ", clear, "").text, "cd  ");
}

}  // namespace
}  // namespace kl
