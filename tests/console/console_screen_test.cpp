/*
 * Exercises the text screen and what is painted on it: direct writes, saved rectangles, scrolling,
 * boxes with shadows, the date line and the screen saver. Everything runs on a headless terminal,
 * so tests read characters and attributes back by row and column, both counted from 1. Time is the
 * terminal's own clock, moved on by sleep and by {wait} in scripts, which makes delays exact and
 * repeatable. The last tests cover the shift state that follows the keys read and a console clock
 * that can be set apart from the terminal's.
 */
#include "main/console/console.h"

#include <gtest/gtest.h>

#include "main/console/boxes.h"
#include "main/console/date_line.h"
#include "main/console/screen_saver.h"
#include "tests/support/headless_system.h"

namespace kl {
namespace {

TEST(Console, WriteAtContinuesOnTheNextRowAndStopsAtTheEnd) {
  testing::HeadlessSystem sys;
  sys.console().writeAt(3, 78, "ABCDE", 30);
  EXPECT_EQ(sys.text(3, 78, 80), "ABC");
  EXPECT_EQ(sys.text(4, 1, 2), "DE");
  EXPECT_EQ(sys.console().readAttributeAt(4, 2), 30);
  sys.console().writeAt(25, 79, "XYZ", 7);  // nothing below row 25
  EXPECT_EQ(sys.text(25, 79, 80), "XY");
  // 25 rows of 80 columns are 2000 cells, so this text fills the screen to its last cell.
  sys.console().writeAt(1, 1, std::string(2000, ' '), 7);
  EXPECT_EQ(sys.row(4), std::string(80, ' '));
}

TEST(Console, SavedRectanglesComeBackWhereAsked) {
  testing::HeadlessSystem sys;
  Console& con = sys.console();
  con.writeAt(5, 10, "HELLO", 31);
  std::string saved = con.saveRectangle(5, 10, 6, 14);
  // A saved rectangle is four bytes followed by two bytes for each cell, character and attribute:
  // 4 + 2 * 2 rows * 5 columns = 24.
  EXPECT_EQ(saved.size(), 4u + 2 * 2 * 5);
  con.writeAt(5, 10, "-----", 7);
  con.restoreRectangle(5, 10, saved);
  EXPECT_EQ(sys.text(5, 10, 14), "HELLO");
  EXPECT_EQ(con.readAttributeAt(5, 12), 31);
  // From column 78 only three of the five columns fit. The other two are dropped and do not run on
  // into the next row, as writeAt would let them.
  con.restoreRectangle(24, 78, saved);  // clipped at the screen's edge
  EXPECT_EQ(sys.text(24, 78, 80), "HEL");
  // A rectangle that reaches off the screen on any side is refused whole, with an empty string,
  // and not clipped.
  EXPECT_EQ(con.saveRectangle(20, 1, 26, 80), "");
  EXPECT_EQ(con.saveRectangle(0, 1, 5, 80), "");
  EXPECT_EQ(con.saveRectangle(1, 1, 5, 81), "");
  con.restoreRectangle(26, 1, saved);  // ignored
  con.restoreRectangle(1, 1, "xx");    // too short: ignored
}

TEST(Console, ScrollUpMovesRowsAndBlanksTheLast) {
  testing::HeadlessSystem sys;
  Console& con = sys.console();
  // Text and attribute both depend on the row, so a scroll that moved one without the other would
  // show.
  for (int r = 3; r <= 25; ++r) con.writeAt(r, 1, "row " + std::to_string(r), 30 + r);
  con.scrollUp(4, 24, 7);
  EXPECT_EQ(sys.text(3, 1, 5), "row 3");
  EXPECT_EQ(sys.text(4, 1, 5), "row 5");
  EXPECT_EQ(con.readAttributeAt(4, 1), 35);
  EXPECT_EQ(sys.text(23, 1, 6), "row 24");
  EXPECT_EQ(sys.text(24, 1, 80), std::string(80, ' '));
  EXPECT_EQ(con.readAttributeAt(24, 80), 7);
  EXPECT_EQ(sys.text(25, 1, 6), "row 25");
  con.scrollUp(24, 26, 7);  // off the screen: ignored
  // One row has no row below it to take from, so the call changes nothing: row 5 keeps the text
  // that the first scroll put there.
  con.scrollUp(5, 5, 7);
  EXPECT_EQ(sys.text(5, 1, 5), "row 6");
}

TEST(Console, ExplodeBoxClearsTheTargetInSteps) {
  testing::HeadlessSystem sys;
  int64_t start = sys.terminal.localMilliseconds();
  sys.console().explodeBox(5, 10, 15, 70, 0x1E, 10);
  for (int r = 5; r <= 15; ++r) EXPECT_EQ(sys.console().readAttributeAt(r, 10), 0x1E) << r;
  EXPECT_EQ(sys.console().readAttributeAt(4, 10), 7);
  EXPECT_EQ(sys.console().readAttributeAt(5, 71), 7);
  // 30 columns each side at 3 a step: ten steps of 10 ms.
  EXPECT_EQ(sys.terminal.localMilliseconds() - start, 100);
}

class MessageBoxTest : public ::testing::Test {
 protected:
  // Not 7: that is scheme 2's shadow attribute, and a shadow must show against the screen.
  static constexpr int kScreen = 0x1E;
  testing::HeadlessSystem sys;
  void SetUp() override {
    // Dots show whether a box cleared a cell or only recoloured it, since a shadow must keep the
    // character.
    for (int r = 1; r <= 25; ++r) sys.console().writeAt(r, 1, std::string(80, '.'), kScreen);
  }
};

TEST_F(MessageBoxTest, FrameMarginAndShadowColumns) {
  sys.useScheme(2);
  messageBox(sys.state, 5, 10, 9, 70, 78);
  // The frame stands in columns 10 and 70, with a blank margin in the box's colour outside it, in
  // columns 9 and 71. The box therefore covers one column more on each side than the caller asked
  // for.
  EXPECT_EQ(sys.text(5, 9, 11), " \xC9\xCD");
  EXPECT_EQ(sys.text(5, 69, 71), "\xCD\xBB ");
  EXPECT_EQ(sys.text(7, 9, 11), " \xBA ");
  EXPECT_EQ(sys.text(9, 10, 10), "\xC8");
  EXPECT_EQ(sys.text(9, 70, 70), "\xBC");
  EXPECT_EQ(sys.console().readAttributeAt(7, 9), 78);
  EXPECT_EQ(sys.console().readAttributeAt(7, 71), 78);
  // The shadow keeps the characters under it and takes the shadow colour.
  EXPECT_EQ(sys.text(6, 72, 73), "..");
  EXPECT_EQ(sys.console().readAttributeAt(6, 72), sys.state.colours.shadow);
  EXPECT_EQ(sys.console().readAttributeAt(6, 73), sys.state.colours.shadow);
  EXPECT_EQ(sys.console().readAttributeAt(5, 72), kScreen);  // not beside the top row
  EXPECT_EQ(sys.console().readAttributeAt(6, 74), kScreen);
  // The shadow is the whole box moved down one row and right two columns. Columns 9 to 71 become
  // 11 to 73, so the row under the box starts at 11 and column 10 keeps the screen's colour.
  EXPECT_EQ(sys.console().readAttributeAt(10, 11), sys.state.colours.shadow);
  EXPECT_EQ(sys.console().readAttributeAt(10, 10), kScreen);
  EXPECT_EQ(sys.console().readAttributeAt(10, 73), sys.state.colours.shadow);
}

TEST_F(MessageBoxTest, OddSchemesHideTheShadowAndSchemeFourteenHasNone) {
  sys.useScheme(1);
  messageBox(sys.state, 5, 10, 9, 70, 112);
  // Attribute 0 is black on black, so the characters under the shadow can no longer be seen. It is
  // used although the shadow role of scheme 1 has another value.
  EXPECT_EQ(sys.console().readAttributeAt(7, 72), 0);
  sys.useScheme(14);
  messageBox(sys.state, 12, 10, 14, 70, 112);
  EXPECT_EQ(sys.console().readAttributeAt(13, 72), kScreen);
  EXPECT_EQ(sys.console().readAttributeAt(15, 20), kScreen);
}

TEST_F(MessageBoxTest, BorderStylesAndThePendingError) {
  sys.state.borderStyle = 2;
  messageBox(sys.state, 5, 10, 9, 30, 112);
  EXPECT_EQ(sys.text(5, 10, 11), "\xDA\xC4");
  EXPECT_EQ(sys.text(9, 30, 30), "\xD9");
  sys.state.errorFlag = ErrorFlag::Set;  // an error waiting to be shown: blank frames
  messageBox(sys.state, 12, 10, 14, 30, 112);
  EXPECT_EQ(sys.text(12, 10, 11), "  ");
  // A border style that is not known gets the double frame.
  EXPECT_EQ(frameCharacters(7).topLeft, '\xC9');
}

TEST_F(MessageBoxTest, BoxesAtTheScreenEdgeStayOnTheirRows) {
  // The margins would fall in columns 0 and 81. Column 81 is the same cell as column 1 of the next
  // row, so without clipping they would overwrite the frame checked below.
  messageBox(sys.state, 20, 1, 25, 80, 112);
  EXPECT_EQ(sys.text(20, 1, 1), "\xC9");
  EXPECT_EQ(sys.text(20, 80, 80), "\xBB");
  EXPECT_EQ(sys.text(21, 1, 1), "\xBA");
}

struct DateCase {
  CivilDate date;
  const char* order;
  const char* text;
};

TEST(DateLine, TextsInBothOrders) {
  // The UK order shortens the year to two digits and keeps a leading zero, while the US order
  // writes it in full. Four blanks stand on either side of the text.
  for (const DateCase& c : {DateCase{{1996, 3, 5}, "UK", "    Tuesday 5 March 96    "},
                            DateCase{{1996, 3, 5}, "US", "    Tuesday March 5 1996    "},
                            DateCase{{2005, 12, 31}, "UK", "    Saturday 31 December 05    "}})
    EXPECT_EQ(dateLineText(c.date, c.order), c.text);
}

TEST(DateLine, TimeTexts) {
  // The hour after midnight is written 00 and not 12, but noon stays 12 and counts as pm.
  EXPECT_EQ(timeText(0, 5), " 00.05 am");
  EXPECT_EQ(timeText(13, 30), "  1.30 pm");
  EXPECT_EQ(timeText(12, 0), "  12.00 pm");
  EXPECT_EQ(timeText(11, 59), "  11.59 am");
}

TEST(DateLine, PaintsRowOne) {
  testing::HeadlessSystem sys;
  LocalDateTime t;
  t.date = {1996, 3, 5};
  t.hour = 13;
  t.minute = 30;
  sys.terminal.setTime(t);
  sys.console().writeAt(1, 1, "Terminal 1", 7);
  paintDateAndTime(sys.state);
  std::string date = "    Tuesday 5 March 96    ";
  // The text has 26 characters, so it starts at (80 - 26) / 2 = 27 and ends at column 52.
  int column = (80 - static_cast<int>(date.size())) / 2;
  EXPECT_EQ(sys.text(1, column, column + static_cast<int>(date.size()) - 1), date);
  EXPECT_EQ(sys.text(1, 71, 79), "  1.30 pm");
  EXPECT_EQ(sys.console().readAttributeAt(1, column), sys.state.colours.defaultText);
  EXPECT_EQ(sys.text(1, 1, 10), "Terminal 1") << "the rest of the row stays";
}

TEST(ScreenSaver, MovesItsNoticeAndRestoresTheScreen) {
  testing::HeadlessSystem sys;
  sys.console().writeAt(10, 5, "DATA", 30);
  // The wait is long enough for the notice to move before x ends the saver. That key is used up by
  // the saver, and the time without activity starts again, so the saver is not due at once.
  sys.terminal.type("{wait 2500}x");
  screenSaver(sys.state);
  EXPECT_EQ(sys.text(10, 5, 8), "DATA");
  EXPECT_TRUE(sys.terminal.scriptDone());
  EXPECT_FALSE(screenSaverDue(sys.state));
}

TEST(ScreenSaver, ShowsTheNoticeWhileWaiting) {
  testing::HeadlessSystem sys;
  sys.terminal.type("{wait 1500}");
  sys.terminal.setPatience(100);
  EXPECT_THROW(screenSaver(sys.state), ScriptExhausted);
  // After a second and a half the notice has moved down one row.
  EXPECT_EQ(sys.text(4, 9, 17), "- Screen ");
  // The row the notice has left must be blank again.
  EXPECT_EQ(sys.text(3, 9, 17), std::string(9, ' '));
}

TEST(ScreenSaver, IsDueAfterThreeMinutesWhenEnabled) {
  testing::HeadlessSystem sys;
  sys.console().noteActivity();
  // Exactly three minutes are not enough; one millisecond more makes the saver due.
  sys.terminal.sleep(180 * 1000);
  EXPECT_FALSE(screenSaverDue(sys.state));
  sys.terminal.sleep(1);
  EXPECT_TRUE(screenSaverDue(sys.state));
  sys.state.settings.screenSaver = false;
  EXPECT_FALSE(screenSaverDue(sys.state));
}

TEST(Console, ShiftStateFollowsTheKeysAndIsReleasedLater) {
  testing::HeadlessSystem sys;
  Console& con = sys.console();
  sys.terminal.type("{Shift+Right}{Ctrl+S}");
  EXPECT_EQ(con.readKey(), key::Right);
  EXPECT_TRUE(con.isShiftStateSet(kLeftShiftBit));
  // Ctrl with a letter gives the letter's code less 64: S is 83, so 19 or 0x13.
  EXPECT_EQ(con.readKey(), "\x13");
  EXPECT_TRUE(con.isShiftStateSet(kCtrlBit));
  EXPECT_FALSE(con.isShiftStateSet(kLeftShiftBit));
  // With no key waiting readKey returns an empty string, and this read is also what releases Ctrl.
  EXPECT_EQ(con.readKey(), "");
  EXPECT_FALSE(con.isShiftStateSet(kCtrlBit));
  EXPECT_FALSE(con.isShiftStateSet(8));
  EXPECT_FALSE(con.isShiftStateSet(-1));
}

TEST(Console, TheClockCanBeSetWithoutTouchingTheMachine) {
  testing::HeadlessSystem sys;
  LocalDateTime t;
  t.date = {2001, 1, 2};
  t.hour = 3;
  sys.console().setClock(t);
  EXPECT_EQ(sys.console().now().date.year, 2001);
  EXPECT_EQ(sys.console().secondsSinceMidnight(), 3 * 3600.0);
  // The terminal still reports its own year, so setClock moved the console's time and nothing
  // beneath it.
  EXPECT_EQ(localFromMilliseconds(sys.terminal.localMilliseconds()).date.year, 1996);
}

}  // namespace
}  // namespace kl
