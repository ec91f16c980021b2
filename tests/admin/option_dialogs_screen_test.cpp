#include "main/admin/option_dialogs.h"

#include <gtest/gtest.h>

#include "main/console/colours.h"
#include "main/shell/configuration.h"
#include "platform/bytes.h"
#include "tests/support/headless_system.h"

namespace kl {
namespace {

// The shipped texts and settings, through the fault layer so that writes can be counted.
struct OptionDialogs : testing::HeadlessSystem {
  OptionDialogs() : HeadlessSystem(testing::FileLayer::Faults) {
    copyShippedFiles({"KL.MSG", "KL.C0"});
    dir.write("KL.C1", dir.read("KL.C0"));
    state.settings.screenSaver = false;
    terminal.setPatience(1000);
  }
  int integerAt(const char* file, int offset) { return getInteger(dir.read(file), static_cast<size_t>(offset)); }
  // The item rows of the list at row 6, column 40: 20 characters of caption and the value.
  std::string item(int k, int valueWidth = 12) { return text(6 + k, 41, 60 + valueWidth); }
};

// Each choice moves the border style on and writes it; three choices come back to the
// first style. A stored 7 reads as double lines.
TEST(TerminalOptions, TheBorderItemCyclesThroughTheStylesWritingEachTime) {
  const char* names[] = {"Single Lines", "No Lines    ", "Double Lines"};
  const int styles[] = {2, 3, 1};
  for (int presses = 1; presses <= 3; ++presses) {
    OptionDialogs s;
    writeConfig(s.state, config::borderStyle, 7);
    s.state.borderStyle = readConfig(s.state, config::borderStyle);
    ASSERT_EQ(s.state.borderStyle, 1);
    int64_t changesBefore = s.faults.changes();
    std::string keys = "2";
    for (int k = 0; k < presses; ++k) keys += "{Enter}";
    s.terminal.type(keys);
    EXPECT_THROW(terminalOptionsDialog(s.state), ScriptExhausted);
    SCOPED_TRACE(presses);
    EXPECT_EQ(s.faults.changes() - changesBefore, presses);
    EXPECT_EQ(s.integerAt("KL.C1", kBorderStyleOffset), styles[presses - 1]);
    EXPECT_EQ(s.state.borderStyle, styles[presses - 1]) << "in force at once";
    EXPECT_EQ(s.item(2), std::string("2   Border Style    ") + names[presses - 1]);
    EXPECT_EQ(s.console().readAttributeAt(8, 41), s.state.colours.highlightBar) << "the chosen item stays highlighted";
  }
}

TEST(TerminalOptions, ScreenSaverAndAutoDialSwitchAndEscRestoresTheScreen) {
  OptionDialogs s;
  s.state.settings.screenSaver = true;
  s.console().writeAt(5, 1, std::string(8 * 80, '\xB0'), 7);
  std::string area = s.console().saveRectangle(5, 37, 12, 80);
  std::string common = s.dir.read("KL.C0");
  s.terminal.type("1{Enter}3{Enter}{Esc}");
  terminalOptionsDialog(s.state);
  EXPECT_EQ(s.integerAt("KL.C1", kScreenSaverOffset), 0);
  EXPECT_FALSE(s.state.settings.screenSaver);
  EXPECT_EQ(s.integerAt("KL.C1", kAutoDialPortOffset), 2);
  EXPECT_EQ(s.state.settings.autoDialPort, 2);
  EXPECT_EQ(s.dir.read("KL.C0"), common) << "the options are the terminal's";
  EXPECT_EQ(s.console().saveRectangle(5, 37, 12, 80), area);
  EXPECT_EQ(s.state.errorFlag, ErrorFlag::None);
}

TEST(TerminalOptions, AReadOnlyTerminalFileEndsTheDialogWithTheErrorFlag) {
  OptionDialogs shown;
  shown.faults.makeReadOnly("KL.C1");
  shown.terminal.type("2{Enter}");
  EXPECT_THROW(terminalOptionsDialog(shown.state), ScriptExhausted);
  EXPECT_NE(shown.row(11).find("The settings file KL.C1 is read-only - nothing changed"), std::string::npos);

  OptionDialogs s;
  s.faults.makeReadOnly("KL.C1");
  s.terminal.type("2{Enter}{wait 300} ");
  terminalOptionsDialog(s.state);
  EXPECT_EQ(s.state.borderStyle, 1) << "the style stays";
  EXPECT_EQ(s.state.errorFlag, ErrorFlag::Set);
}

// The common items are everybody's: they go to KL.C0, and the date on row 1 is shown in
// the new order at once.
TEST(CommonItems, SwitchInTheCommonFileAndRedrawTheDate) {
  OptionDialogs s;
  std::string terminalFile = s.dir.read("KL.C1");
  s.console().writeAt(1, 1, std::string(80, ' '), s.state.colours.defaultText);
  s.terminal.type("1{Enter}");
  EXPECT_THROW(commonItemsDialog(s.state), ScriptExhausted);
  EXPECT_EQ(s.dir.read("KL.C0").substr(kDateOrderOffset, 2), "US");
  EXPECT_EQ(s.state.settings.dateOrder, "US");
  EXPECT_NE(s.row(1).find("Tuesday March 5 1996"), std::string::npos) << s.row(1);
  EXPECT_EQ(s.item(1, 14), "1   Date Format     Month/Day/Year");

  s.terminal.type("2{Enter}3{Enter}{Esc}");
  commonItemsDialog(s.state);
  EXPECT_EQ(s.integerAt("KL.C0", kNumberFormatOffset), 2);
  EXPECT_EQ(s.integerAt("KL.C0", kDateSeparatorOffset), 2);
  EXPECT_EQ(s.state.settings.numberFormat, 2);
  EXPECT_EQ(s.state.settings.dateSeparator, 2);
  EXPECT_EQ(s.dir.read("KL.C1"), terminalFile) << "the terminal's file is not touched";
}

// The common file read-only: a box says so, and the date order stays in memory and on disk.
TEST(CommonItems, AReadOnlyCommonFileChangesNothing) {
  OptionDialogs shown;
  shown.faults.makeReadOnly("KL.C0");
  shown.terminal.type("1{Enter}");
  EXPECT_THROW(commonItemsDialog(shown.state), ScriptExhausted);
  EXPECT_NE(shown.row(11).find("The settings file KL.C0 is read-only - nothing changed"), std::string::npos)
      << shown.dump();

  OptionDialogs s;
  std::string common = s.dir.read("KL.C0");
  s.faults.makeReadOnly("KL.C0");
  s.terminal.type("1{Enter}{wait 300} ");
  commonItemsDialog(s.state);
  EXPECT_EQ(s.state.settings.dateOrder, "UK");
  EXPECT_EQ(s.dir.read("KL.C0"), common);
}

}  // namespace
}  // namespace kl
