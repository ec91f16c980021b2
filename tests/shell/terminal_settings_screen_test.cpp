/*
 * Drives configureTerminal with scripted keys on copies of the shipped files, then checks the
 * screen, the state and the terminal's file KL.C1. A script either leaves the settings, so that
 * run returns, or ends while a screen is still waiting, so that ScriptExhausted breaks out and the
 * test can look at what is displayed at that moment.
 */
#include "main/shell/terminal_settings.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "main/console/colours.h"
#include "main/shell/configuration.h"
#include "platform/bytes.h"
#include "tests/support/digit_wait.h"
#include "tests/support/headless_system.h"

namespace kl {
namespace {

using testing::kAfterDigits;

// The shipped message file, printer definitions and settings, reached through the fault
// layer; the terminal file starts as a copy of the common one, as at start-up.
struct SettingsScreen : testing::HeadlessSystem {
  // The order matters: KL.C0 must be there before KL.C1 can be copied from it, and the files must
  // be in place before the colour scheme is read from the configuration.
  SettingsScreen() : HeadlessSystem(testing::FileLayer::Faults) {
    copyShippedFiles({"KL.MSG", "KL.PRS", "KL.C0"});
    dir.write("KL.C1", dir.read("KL.C0"));
    state.settings.screenSaver = false;
    state.colourScheme = readConfig(state, config::colourScheme);
    loadColours(state, 2);
  }
  void run() { configureTerminal(state, screens); }
  // Runs until the script is used up where the screens wait for a key.
  void runUntilItWaits() {
    terminal.setPatience(1000);
    // The exception abandons the screen halfway, so its contents and the files stay as they were
    // at the wait and can be examined.
    EXPECT_THROW(run(), ScriptExhausted);
  }
  // Reads the file afresh on each call, so a test sees what was stored and not what the state
  // holds.
  int terminalInteger(int offset) { return getInteger(dir.read("KL.C1"), static_cast<size_t>(offset)); }

  SettingsScreens screens;
};

TEST(TerminalSettings, ShowTheCurrentSettingsUnderTheFiveScreens) {
  SettingsScreen s;
  // These values and the Settings below come back as text in rows 17 to 20: printer port 2 as
  // LPT2, paper feed 2 as manual, date order US as Month/Day/Year, number format 2 as 1.234,56 and
  // dial port 2 as COM2. The paper name is shown without its two leading blanks.
  writeConfig(s.state, config::printerName, "HP LaserJet II");
  writeConfig(s.state, config::printerPort, 2);
  writeConfig(s.state, config::paperName, "  US Letter Portrait");
  writeConfig(s.state, config::paperFeed, 2);
  writeConfig(s.state, config::bottomMargin, 2);
  writeConfig(s.state, config::topMargin, 1);
  s.state.settings = Settings{.dateOrder = "US", .numberFormat = 2, .screenSaver = false, .autoDialPort = 2};
  s.terminal.type("{Esc}");
  s.run();

  EXPECT_EQ(s.console().readCharAt(3, 1), 176);
  EXPECT_EQ(s.console().readAttributeAt(24, 80), s.state.colours.defaultText);
  EXPECT_EQ(s.text(15, 31, 48), " CURRENT SETTINGS ");
  // Columns 10 to 69 hold two halves of thirty characters, so the right-hand text starts at column
  // 40.
  EXPECT_EQ(s.text(17, 10, 69), padText("HP LaserJet II on LPT2", 30) + padText("Paper - US Letter Portrait", 30));
  EXPECT_EQ(s.text(18, 10, 69), padText("Manual Paper Feed", 30) + padText("Top margin 3/6ths inch", 30));
  EXPECT_EQ(s.text(19, 10, 69), padText("Screensaver Disabled", 30) + padText("Autodialing COM2", 30));
  EXPECT_EQ(s.text(20, 10, 69), padText("Date Format Month/Day/Year", 30) + padText("Numeric Format 1.234,56", 30));
  EXPECT_EQ(s.console().readAttributeAt(17, 10), s.state.colours.firstWindow);
  const char* items[] = {"1   Terminal 1  -  Printer ", "2   Terminal 1  -  Paper   ", "3   Terminal 1  -  Colours ",
                         "4   Terminal 1  -  Options ", "5   Network Common Items   "};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(s.text(5 + k, 6, 32), items[k]) << "item " << k + 1;
  EXPECT_EQ(s.console().readAttributeAt(6, 6), s.state.colours.overlaidWindow);
  EXPECT_TRUE(s.state.repaintScreen) << "the menu is painted afresh";
}

// The new scheme is written to the terminal's file, at offset 0 and in its copy at 83,
// and the screen shown again at once in its colours; the common file stays as it was.
TEST(TerminalSettings, AChosenSchemeIsStoredForTheTerminalAndShownAtOnce) {
  SettingsScreen s;
  std::string common = s.dir.read("KL.C0");
  // The digits go to different lists: 3 opens the colours from the list of screens, and 4 with
  // Enter picks the scheme.
  s.terminal.type("3" + kAfterDigits + "4{Enter}");
  s.runUntilItWaits();

  EXPECT_EQ(s.terminalInteger(kColourSchemeOffset), 4);
  EXPECT_EQ(s.terminalInteger(kColourSchemeCopyOffset), 4);
  EXPECT_EQ(s.dir.read("KL.C0"), common);
  EXPECT_EQ(s.state.colourScheme, 4);
  // The expected colours are computed from scheme 4 itself, so the checks would fail if the state
  // and the screen agreed on the old scheme.
  ColourRoles scheme4 = computeColourRoles(schemeColours(4), 4, false);
  EXPECT_EQ(s.state.colours.defaultText, scheme4.defaultText);
  EXPECT_EQ(s.console().readAttributeAt(3, 1), scheme4.defaultText) << "the settings screen in the new colours";
  EXPECT_EQ(s.console().readAttributeAt(1, 1), scheme4.defaultText) << "and the date line above it";
  EXPECT_EQ(s.console().readAttributeAt(17, 10), scheme4.firstWindow);
}

TEST(TerminalSettings, TheSchemeListOpensOnTheSchemeInForceAndEscChangesNothing) {
  SettingsScreen s;
  std::string terminalFile = s.dir.read("KL.C1");
  s.terminal.type("3");
  s.runUntilItWaits();
  EXPECT_EQ(s.text(5, 44, 74), "1.   Blue Screen    (Dim)      ");
  EXPECT_EQ(s.text(19, 44, 74), "15.  User Defined              ");
  // Scheme 1 stands in row 5, so scheme 2 is in row 6 and scheme 15 in row 19.
  EXPECT_EQ(s.console().readAttributeAt(6, 44), s.state.colours.highlightBar) << "scheme 2 is in force";

  // The first system was broken off inside the list, so leaving with Esc needs a new one. Both
  // start from the same shipped files, which is why the contents saved from the first can be
  // compared with the second.
  SettingsScreen again;
  // The first Esc closes the scheme list and the second leaves the settings.
  again.terminal.type("3" + kAfterDigits + "{Esc}{Esc}");
  again.run();
  EXPECT_EQ(again.dir.read("KL.C1"), terminalFile);
  EXPECT_EQ(again.state.colourScheme, 2);
}

// The flag decides how the file is made unwritable: removed from the directory, or marked
// read-only in the fault layer.
struct UnwritableCase {
  const char* name;
  bool missing;
  const char* message;
};
// GoogleTest finds this overload through the namespace of the type and prints the case's name
// instead of its raw bytes.
void PrintTo(const UnwritableCase& c, std::ostream* os) { *os << c.name; }

class UnwritableSettings : public ::testing::TestWithParam<UnwritableCase> {};

// A terminal file that cannot be written is named in a box, and the colours stay.
TEST_P(UnwritableSettings, SayWhyAndChangeNothing) {
  const UnwritableCase& c = GetParam();
  // Each case runs twice: once stopping with the box still open, to read its message and count the
  // single beep, and once going on past the box, to check that scheme 2 and the file are
  // unchanged.
  for (bool dismissed : {false, true}) {
    SettingsScreen s;
    if (c.missing)
      std::remove(s.dir.file("KL.C1").c_str());
    else
      s.faults.makeReadOnly("KL.C1");
    std::string before = c.missing ? "" : s.dir.read("KL.C1");
    s.terminal.type("3" + kAfterDigits + "4{Enter}");
    if (!dismissed) {
      s.runUntilItWaits();
      EXPECT_NE(s.row(11).find(c.message), std::string::npos) << s.dump();
      EXPECT_EQ(s.terminal.beeps().size(), 1u);
      continue;
    }
    // The x answers the box and Esc then leaves the settings, so run returns without an exception.
    s.terminal.type("{wait 300}x{Esc}");
    s.run();
    EXPECT_EQ(s.state.colourScheme, 2);
    EXPECT_EQ(s.dir.exists("KL.C1"), !c.missing) << "nothing is created";
    if (!c.missing) {
      EXPECT_EQ(s.dir.read("KL.C1"), before);
    }
  }
}

// The lambda makes the case name part of the test name, where GoogleTest allows no blanks or
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Files, UnwritableSettings,
    ::testing::Values(UnwritableCase{"ReadOnly", false, "The settings file KL.C1 is read-only - nothing changed"},
                      UnwritableCase{"Missing", true, "The settings file KL.C1 is missing - nothing changed"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TerminalSettings, EachScreenIsCalledAndAnErrorFromTheOptionsEndsTheList) {
  SettingsScreen s;
  std::string called;
  s.screens.printer = [&](SystemState&) { called += "printer "; };
  s.screens.paper = [&](SystemState&) { called += "paper "; };
  s.screens.commonItems = [&](SystemState&) { called += "common "; };
  s.screens.options = [&](SystemState& st) {
    called += "options ";
    st.errorFlag = ErrorFlag::Set;
  };
  // There is no Esc in this script. The options screen, chosen last, sets the error flag and that
  // must end the list; otherwise run would throw ScriptExhausted.
  s.terminal.type("1" + kAfterDigits + "2" + kAfterDigits + "5" + kAfterDigits + "4" + kAfterDigits);
  s.run();
  EXPECT_EQ(called, "printer paper common options ");
  EXPECT_EQ(s.state.errorFlag, ErrorFlag::None) << "the list took the error and ended";
  EXPECT_TRUE(s.state.repaintScreen);
}

}  // namespace
}  // namespace kl
