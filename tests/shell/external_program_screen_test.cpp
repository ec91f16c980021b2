/*
 * Runs an echo command through runExternalProgram on a headless system, once per display type, and
 * checks three results of that one call: the file the command leaves, the way the terminal was
 * handed over, and the repainted console. The menu text and the hidden cursor are set beforehand
 * so that clearing and restoring show up.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "main/shell/external_program.h"
#include "tests/support/headless_system.h"

namespace kl {
namespace {

struct ExternalCase {
  const char* displayType;
  int handOverAttribute;
};
void PrintTo(const ExternalCase& c, std::ostream* os) { *os << c.displayType; }

class ExternalProgram : public ::testing::TestWithParam<ExternalCase> {};

// The command runs in the data directory with the terminal handed over in the display's
// colour; afterwards the bars are repainted and the loop waits a moment.
TEST_P(ExternalProgram, RunsTheCommandWithTheTerminalHandedOver) {
  ::unsetenv("KL_SHELL");
  testing::HeadlessSystem s;
  s.state.displayType = GetParam().displayType;
  s.console().writeAt(10, 1, "menu", 7);
  s.console().setCursor(false);
  int64_t before = s.console().milliseconds();
  // The two blanks inside the quotes reach the file, the ones after RAN.TXT do not: it holds a,
  // two blanks, b and echo's newline.
  runExternalProgram(s.state, "echo \"a  b\">RAN.TXT   ");
  EXPECT_EQ(s.dir.read("RAN.TXT"), "a  b\n");
  EXPECT_EQ(s.terminal.suspensions(), 1);
  EXPECT_EQ(s.terminal.handOverAttribute(), GetParam().handOverAttribute);
  EXPECT_FALSE(s.terminal.suspended()) << "taken back";
  EXPECT_EQ(s.terminal.presented().cursorRow, 3) << "the command started at row 3, column 1";
  EXPECT_EQ(s.text(10, 1, 4), "    ");
  // The cleared cell carries 14 on both displays, even though the MONO terminal was handed over in
  // 7.
  EXPECT_EQ(s.console().readAttributeAt(10, 1), 14);
  EXPECT_EQ(s.console().readAttributeAt(2, 1), s.state.colours.statusLine);
  EXPECT_EQ(s.console().readAttributeAt(25, 80), s.state.colours.statusLine);
  EXPECT_NE(s.row(1).find("Tuesday 5 March 96"), std::string::npos);
  EXPECT_FALSE(s.console().screen().cursorVisible);
  EXPECT_GE(s.console().milliseconds() - before, 1200);
}

INSTANTIATE_TEST_SUITE_P(Displays, ExternalProgram,
                         ::testing::Values(ExternalCase{"COLOR", 14}, ExternalCase{"MONO", 7}),
                         [](const auto& info) { return std::string(info.param.displayType); });

}  // namespace
}  // namespace kl
