#include <gtest/gtest.h>

#include "main/console/colours.h"
#include "main/shell/configuration.h"
#include "main/shell/terminal_settings.h"
#include "platform/bytes.h"
#include "tests/support/digit_wait.h"
#include "tests/support/headless_system.h"

namespace kl {
namespace {

using testing::kAfterDigits;

// "Configure Terminal" with the shipped files, on its way into the user's colours.
struct UserColours : testing::HeadlessSystem {
  UserColours() {
    copyShippedFiles({"KL.MSG", "KL.PRS", "KL.C0"});
    dir.write("KL.C1", dir.read("KL.C0"));
    state.settings.screenSaver = false;
    loadColours(state, 2);
    terminal.setPatience(1000);
  }
  // Into the editor: the colour screen, scheme 15.
  void openEditorAnd(const std::string& keys) {
    terminal.type("3" + kAfterDigits + "15{Enter}" + keys);
    EXPECT_THROW(configureTerminal(state, {}), ScriptExhausted);
  }
  // The row of the bottom frame of the colour list that F1 opened below row 5.
  int listBottom() {
    for (int row = 6; row <= 21; ++row)
      if (console().readCharAt(row, 8) == 0xC8) return row;
    return 0;
  }
};

TEST(UserColoursEditor, ShowsEachColourByNameBesideItsLabel) {
  UserColours s;
  s.openEditorAnd("");
  EXPECT_EQ(getInteger(s.dir.read("KL.C1"), kColourSchemeOffset), 15);
  EXPECT_EQ(s.text(2, 44, 69), "Foreground      Background");
  EXPECT_EQ(s.text(4, 7, 37), "Field Color....................");
  EXPECT_EQ(s.text(22, 7, 37), "Shadows Colour.................");
  // The shipped user colours are those of scheme 2: field 14 on 4.
  EXPECT_EQ(s.text(4, 44, 57), "Yellow        ");
  EXPECT_EQ(s.text(4, 60, 73), "Red           ");
  EXPECT_EQ(s.text(20, 60, 73), "Grey          ") << "block shading";
  EXPECT_EQ(s.console().readAttributeAt(4, 44), s.state.colours.fieldColour);
  EXPECT_EQ(s.text(8, 65, 73), " Example ");
  EXPECT_EQ(s.console().readAttributeAt(8, 65), s.state.colours.firstAlternateText);
  EXPECT_EQ(s.text(25, 1, 21), "* Press F1 to change.");
  EXPECT_EQ(s.text(25, 73, 80), "Esc-Exit");
  EXPECT_TRUE(s.console().screen().cursorVisible);
  EXPECT_EQ(s.console().cursorRow(), 4);
  EXPECT_EQ(s.console().cursorColumn(), 44);
}

TEST(UserColoursEditor, ABackgroundOffersSevenColoursAndAForegroundFourteen) {
  UserColours fg;
  fg.openEditorAnd("{F1}");
  EXPECT_EQ(fg.text(6, 9, 26), "1   Black         ");
  EXPECT_EQ(fg.text(19, 9, 26), "14  White         ");
  EXPECT_EQ(fg.listBottom(), 20) << "fourteen colours";

  UserColours bg;
  bg.openEditorAnd("{Right}{F1}");
  EXPECT_EQ(bg.text(12, 9, 26), "7   Grey          ");
  EXPECT_EQ(bg.listBottom(), 13) << "seven colours";
}

// A chosen colour is stored with the other sixteen and in force at once: the editor is
// drawn again in it.
TEST(UserColoursEditor, AChosenColourIsStoredAndShownAtOnce) {
  UserColours s;
  std::string before = s.dir.read("KL.C1");
  s.openEditorAnd("{Down}{Down}{Down}{F1}2{Enter}");  // entry 6: second alternate text, blue
  putBytes(before, kColourSchemeOffset, integerBytes(15));
  putBytes(before, kUserColoursOffset + 2 * 5, integerBytes(1));
  EXPECT_EQ(s.dir.read("KL.C1"), before) << "scheme 15 and the sixth colour changed, nothing else";
  EXPECT_EQ(s.text(10, 44, 57), "Blue          ");
  int expected = attributeOf(1, userColourNumbers(s.state)[3]);
  EXPECT_EQ(s.state.colours.secondAlternateText, expected);
  EXPECT_EQ(s.console().readAttributeAt(10, 65), expected) << "the example in the new colour";
  EXPECT_EQ(s.console().cursorRow(), 10) << "the cursor stays on the entry";
}

TEST(UserColoursEditor, EscInTheColourListKeepsTheColourAndEscLeaves) {
  UserColours s;
  s.terminal.type("3" + kAfterDigits + "15{Enter}{F1}5{Esc}{Esc}{Esc}");
  std::string colours = s.dir.read("KL.C1").substr(kUserColoursOffset, 34);
  configureTerminal(s.state, {});
  EXPECT_EQ(s.dir.read("KL.C1").substr(kUserColoursOffset, 34), colours);
  EXPECT_EQ(getInteger(s.dir.read("KL.C1"), kColourSchemeCopyOffset), 15);
  EXPECT_FALSE(s.console().screen().cursorVisible);
}

}  // namespace
}  // namespace kl
