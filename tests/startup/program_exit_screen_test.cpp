/*
 * Checks that exitProgram deletes the terminal's working menu file, clears the screen, types the
 * farewell on row 2 and parks a visible cursor on row 3. The same test runs for both display
 * types, which differ only in the cursor's scan lines.
 */
#include <gtest/gtest.h>

#include "main/startup/program_exit.h"
#include "platform/bytes.h"
#include "tests/support/headless_system.h"

namespace kl {
namespace {

struct ExitCase {
  const char* displayType;
  int cursorStart, cursorEnd;
};
void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.displayType; }

class ProgramExit : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ProgramExit, TypesTheFarewellAndLeavesTheCursorOnRowThree) {
  testing::HeadlessSystem s;
  s.state.displayType = GetParam().displayType;
  s.dir.write("MENUS1", std::string(884, '\0'));
  // Text in another colour, so that the checks on row 10 prove both the characters and the
  // attribute were cleared.
  s.console().writeAt(10, 1, "menu", 30);
  const std::string farewell = "Thank you for using Kelvane               Bye!";
  int presentsBefore = s.terminal.presentCount();
  int64_t before = s.console().milliseconds();

  exitProgram(s.state);

  EXPECT_FALSE(s.dir.exists("MENUS1"));
  EXPECT_EQ(s.text(2, 1, 80), farewell + std::string(80 - farewell.size(), ' '));
  // Column 80 lies beyond the text, so the colour must fill the whole row.
  EXPECT_EQ(s.console().readAttributeAt(2, 80), s.state.colours.firstWindow);
  EXPECT_EQ(trimRight(s.row(10)), "");
  EXPECT_EQ(s.console().readAttributeAt(10, 1), 7);
  EXPECT_GE(s.terminal.presentCount() - presentsBefore, static_cast<int>(farewell.size()))
      << "shown one character at a time";
  // At least 10 ms for each character and 100 ms more at the end.
  EXPECT_GE(s.console().milliseconds() - before, 10 * static_cast<int64_t>(farewell.size()) + 100);
  const ScreenImage& shown = s.terminal.presented();
  EXPECT_EQ(shown.cursorRow, 3);
  EXPECT_EQ(shown.cursorColumn, 1);
  EXPECT_TRUE(shown.cursorVisible);
  EXPECT_EQ(shown.cursorStart, GetParam().cursorStart);
  EXPECT_EQ(shown.cursorEnd, GetParam().cursorEnd);
}

INSTANTIATE_TEST_SUITE_P(Displays, ProgramExit, ::testing::Values(ExitCase{"COLOR", 5, 7}, ExitCase{"MONO", 11, 13}),
                         [](const auto& info) { return std::string(info.param.displayType); });

}  // namespace
}  // namespace kl
