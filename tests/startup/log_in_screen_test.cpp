/*
 * Runs identifyUser against a prepared system directory and checks which user gets in, from which
 * source, and what is left in the files and the state. A user can come from the reset block, KLP,
 * KL.CMD, a free-entry menu or the typed prompt. Success writes the chosen menu to the terminal's
 * working file, such as MENUS1, and loads the settings from KL.C0 and the terminal's own KL.C1.
 * Tests that expect no prompt script no keys, so that an unexpected one fails them.
 */
#include "main/startup/log_in.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "main/console/settings_file.h"
#include "main/startup/reset_block.h"
#include "platform/bytes.h"
#include "tests/startup/startup_fixture.h"

namespace kl {
namespace {

using testing::MenuSpec;
using testing::StartupSystem;

// The first 20 bytes of the working file hold the blank-padded menu name. This reads terminal 1's
// file only; a test for terminal 2 must read MENUS2 itself.
std::string workingMenuName(const StartupSystem& s) { return trimRight(s.dir.read("MENUS1").substr(0, 20)); }
bool promptShown(const StartupSystem& s) { return s.row(12).find(testing::kPromptText) != std::string::npos; }

// Runs the log-in until it waits for a key that the script does not hold.
void runUntilItWaits(StartupSystem& s) {
  // Running out of patience throws from inside identifyUser, so the screen stays as it was while
  // waiting and can be examined.
  s.terminal.setPatience(1000);
  EXPECT_THROW(identifyUser(s.state, false), ScriptExhausted);
}

// KL.CMD is deleted even when its password is refused, so the next start does not meet the same
// refusal.
TEST(LogIn, ACommandLinePasswordNoMenuCarriesIsRefusedWithoutAPrompt) {
  StartupSystem s(testing::twoUserMenus());
  s.dir.write("KL.CMD", testing::commandFile("NOBODY"));
  runUntilItWaits(s);
  EXPECT_EQ(s.text(13, 24, 57), "Invalid Password on Command Line !");
  EXPECT_FALSE(promptShown(s));
  EXPECT_FALSE(s.dir.exists("KL.CMD"));
}

// After the key the refusal on row 13 is wiped, the farewell appears on row 2 and identifyUser
// returns false.
TEST(LogIn, ACommandLinePasswordNoMenuCarriesEndsAfterAKey) {
  StartupSystem s(testing::twoUserMenus());
  s.dir.write("KL.CMD", testing::commandFile("NOBODY"));
  s.terminal.type("{wait 500}x");
  EXPECT_FALSE(identifyUser(s.state, false));
  EXPECT_EQ(trimRight(s.row(2)), testing::kFarewellText);
  EXPECT_EQ(trimRight(s.row(13)), "");
}

// Each StartupSystem unsets KLP in its constructor, so KLP has to be set again after each one is
// built.
TEST(LogIn, PasswordsFromOutsideInTheirOrder) {
  StartupSystem s(testing::twoUserMenus());
  ::setenv("KLP", "acc", 1);
  ASSERT_TRUE(identifyUser(s.state, false));
  EXPECT_EQ(workingMenuName(s), "Accounts");
  // The lower-case entry matches the menu's ACC and is kept in upper case, padded to 20
  // characters.
  EXPECT_EQ(s.state.password, padText("ACC", 20));

  // KL.CMD comes after KLP and wins when it holds a password.
  StartupSystem t(testing::twoUserMenus());
  ::setenv("KLP", "acc", 1);
  t.dir.write("KL.CMD", testing::commandFile("BOSS"));
  ASSERT_TRUE(identifyUser(t.state, false));
  EXPECT_EQ(workingMenuName(t), "Main");
  // Login records count from 1 in the order of MENUS.DAT, where Main is the second menu.
  EXPECT_EQ(t.state.loginRecord, 2);
  EXPECT_FALSE(t.dir.exists("KL.CMD"));

  StartupSystem u(testing::twoUserMenus());
  ::setenv("KLP", "acc", 1);
  u.dir.write("KL.CMD", testing::commandFile(""));
  ASSERT_TRUE(identifyUser(u.state, false));
  EXPECT_EQ(workingMenuName(u), "Accounts");
  ::unsetenv("KLP");
}

TEST(LogIn, AFreeEntryMenuInAnyCaseLogsInWithoutAPrompt) {
  // The free-entry menu is put second, so the search has to pass a menu with an ordinary password
  // and record its position as 2.
  StartupSystem s({MenuSpec{"Private", "Private", "SECRET", {}}, MenuSpec{"Open", "Open Menu", "FreeEntry", {}}});
  ASSERT_TRUE(identifyUser(s.state, false));  // no keys: a prompt would run out of script
  EXPECT_EQ(workingMenuName(s), "Open");
  EXPECT_EQ(s.state.loginRecord, 2);
  EXPECT_FALSE(promptShown(s));
}

TEST(LogIn, EscAtThePromptShowsTheFarewellOnRowTwo) {
  StartupSystem s(testing::twoUserMenus());
  s.terminal.type("{wait 500}{Esc}");
  EXPECT_FALSE(identifyUser(s.state, false));
  EXPECT_EQ(s.text(2, 1, static_cast<int>(std::string(testing::kFarewellText).size())), testing::kFarewellText);
  for (int r : {1, 3, 12, 13}) EXPECT_EQ(trimRight(s.row(r)), "") << "row " << r;
  // A user who gives up leaves no working menu file behind.
  EXPECT_FALSE(s.dir.exists("MENUS1"));
}

TEST(LogIn, ThePromptConcealsTheEntryAndAsksAgainAfterABlankOrAWrongPassword) {
  StartupSystem s(testing::twoUserMenus());
  // A blank entry, a wrong one, and then two characters without Enter, so the run stops in the
  // middle of the third entry.
  s.terminal.type("{wait 500}{Enter}wrong{Enter}bo");
  runUntilItWaits(s);
  EXPECT_TRUE(promptShown(s));
  // The field is 20 columns wide, 30 to 49: two stars for the typed "bo" and 18 blanks, with
  // nothing left of the five characters of "wrong".
  EXPECT_EQ(s.text(13, 30, 49), "**" + std::string(18, ' '));
  EXPECT_EQ(s.terminal.beeps().size(), 2u) << "a beep for the blank entry and one for the wrong password";

  StartupSystem t(testing::twoUserMenus());
  t.terminal.type("{wait 500}{Enter}wrong{Enter}boss{Enter}");
  ASSERT_TRUE(identifyUser(t.state, false));
  EXPECT_EQ(workingMenuName(t), "Main");
  // The earlier refusals must not leave an error flag behind once the right password has been
  // given.
  EXPECT_EQ(t.state.errorFlag, ErrorFlag::None);
}

// One integer setting, stored at the given offset and expected back as the read value. Exactly one
// of the two member pointers is set, depending on whether the value lives in SystemState itself or
// in its Settings.
struct SettingsCase {
  const char* what;
  int offset;
  int stored;
  int SystemState::*member;
  int Settings::*setting;
  int read;
};
void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.what << " " << c.stored; }

class TerminalSettings : public ::testing::TestWithParam<SettingsCase> {};

// The terminal's values come from KL.C1, the shared ones from KL.C0.
TEST_P(TerminalSettings, AreReadWithTheirRangeRules) {
  const SettingsCase& c = GetParam();
  StartupSystem s(testing::twoUserMenus());
  // These two offsets are read from the shared file; the other offsets in the cases belong to the
  // terminal.
  bool common = c.offset == kNumberFormatOffset || c.offset == kDateSeparatorOffset;
  std::string terminal = testing::commonConfigFixture();
  // For a shared setting the terminal's file gets a 9 instead of the stored value. A reader that
  // took the wrong file would then not return the expected number.
  putBytes(terminal, static_cast<size_t>(c.offset), integerBytes(common ? 9 : c.stored));
  s.dir.write("KL.C1", terminal);
  if (common) writeSetting(s.files, "KL.C0", c.offset, integerBytes(c.stored));
  ::setenv("KLP", "acc", 1);
  ASSERT_TRUE(identifyUser(s.state, false));
  ::unsetenv("KLP");
  int value = c.member ? s.state.*(c.member) : s.state.settings.*(c.setting);
  EXPECT_EQ(value, c.read);
}

// Values outside the range fall back to 1: border styles 0 and 4, autodial port 0 and number
// format 3. Border style 3, port 2, scheme 9, number format 2 and separator 2 come through
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    Fields, TerminalSettings,
    ::testing::Values(SettingsCase{"border", kBorderStyleOffset, 0, &SystemState::borderStyle, nullptr, 1},
                      SettingsCase{"border", kBorderStyleOffset, 4, &SystemState::borderStyle, nullptr, 1},
                      SettingsCase{"border", kBorderStyleOffset, 3, &SystemState::borderStyle, nullptr, 3},
                      SettingsCase{"autodial", kAutoDialPortOffset, 0, nullptr, &Settings::autoDialPort, 1},
                      SettingsCase{"autodial", kAutoDialPortOffset, 2, nullptr, &Settings::autoDialPort, 2},
                      SettingsCase{"scheme", kColourSchemeOffset, 9, &SystemState::colourScheme, nullptr, 9},
                      SettingsCase{"numbers", kNumberFormatOffset, 2, nullptr, &Settings::numberFormat, 2},
                      SettingsCase{"numbers", kNumberFormatOffset, 3, nullptr, &Settings::numberFormat, 1},
                      SettingsCase{"separator", kDateSeparatorOffset, 2, nullptr, &Settings::dateSeparator, 2}));

// The rates "Alter VAT Rates" stored in the common file are the ones the formulas use
// after a restart.
TEST(LogIn, TheVatRatesComeFromTheCommonFile) {
  StartupSystem s(testing::twoUserMenus());
  // The rates are doubles of 8 bytes each, one after another: for k = 3 the value 7.5 goes to the
  // start of the block plus 16.
  for (int k = 1; k <= 5; ++k) writeSetting(s.files, "KL.C0", kVatRatesOffset + 8 * (k - 1), doubleBytes(k * 2.5));
  ::setenv("KLP", "acc", 1);
  ASSERT_TRUE(identifyUser(s.state, false));
  ::unsetenv("KLP");
  EXPECT_EQ(s.state.settings.vatRates, (std::array<double, 5>{2.5, 5, 7.5, 10, 12.5}));
}

TEST(LogIn, AMissingTerminalFileIsCreatedEqualToTheCommonFile) {
  StartupSystem s(testing::twoUserMenus());
  std::string common = testing::commonConfigFixture();
  putBytes(common, kDateOrderOffset, "US");
  putBytes(common, kScreenSaverOffset, integerBytes(0));
  s.dir.write("KL.C0", common);
  ::setenv("KLP", "acc", 1);
  ASSERT_TRUE(identifyUser(s.state, false));
  ::unsetenv("KLP");
  // The whole file is copied, not just the fields that are read, and the values changed above then
  // reach the settings through it.
  EXPECT_EQ(s.dir.read("KL.C1"), common);
  EXPECT_EQ(s.state.settings.dateOrder, "US");
  EXPECT_FALSE(s.state.settings.screenSaver);
}

// The block is written in one directory and its bytes are carried into a second, fresh one, so
// that nothing but the file can pass on the user and the remembered text.
TEST(LogIn, TheResetBlockLogsTheSameMenuRecordInOnceAndIsCleared) {
  StartupSystem s({MenuSpec{"First", "First", "ONE", {}}, MenuSpec{"Second", "Second", "TWO", {}}});
  s.state.loginRecord = 2;
  s.state.rememberedText = "ABCDEFGH";
  writeResetBlock(s.state);
  std::string block = s.dir.read("KL.C0");
  EXPECT_EQ(getInteger(block, 171), 1);
  EXPECT_EQ(getInteger(block, 335), 1);
  // Record 2 as a two-byte integer, followed by 18 blanks.
  EXPECT_EQ(block.substr(337, 20), integerBytes(2) + std::string(18, ' '));

  StartupSystem after({MenuSpec{"First", "First", "ONE", {}}, MenuSpec{"Second", "Second", "TWO", {}}});
  after.dir.write("KL.C0", block);
  after.dir.write("KL.C1", block);
  // With KLP unset and no keys scripted, only the block can log a user in.
  ASSERT_TRUE(identifyUser(after.state, false));  // no prompt
  EXPECT_EQ(workingMenuName(after), "Second");
  EXPECT_EQ(after.state.loginRecord, 2);
  EXPECT_EQ(after.state.rememberedText, "ABCDEFGH");
  std::string common = after.dir.read("KL.C0");
  EXPECT_EQ(getInteger(common, 171), 0);
  // The record field is blanked along with the flag, so the block works for one start only.
  EXPECT_EQ(common.substr(337, 20), std::string(20, ' '));
  // The remembered text is blanked in the terminal's own file; it occupies the 8 bytes from offset
  // 357.
  EXPECT_EQ(after.dir.read("KL.C1").substr(357, 8), std::string(8, ' '));
}

// KL.C0 is shared by every terminal in the directory: a block waits for the terminal that
// wrote it, and the others start as if there were none.
TEST(LogIn, OnlyTheTerminalThatResetTakesTheResetBlock) {
  StartupSystem s({MenuSpec{"First", "First", "ONE", {}}, MenuSpec{"Second", "Second", "TWO", {}}});
  s.state.terminalNumber = 2;
  s.state.terminalId = "2";
  s.state.loginRecord = 2;
  writeResetBlock(s.state);
  std::string block = s.dir.read("KL.C0");
  ASSERT_EQ(getInteger(block, 335), 2);

  StartupSystem other({MenuSpec{"First", "First", "ONE", {}}, MenuSpec{"Second", "Second", "TWO", {}}});
  other.dir.write("KL.C0", block);
  other.state.terminalNumber = 1;
  runUntilItWaits(other);
  EXPECT_TRUE(promptShown(other)) << "terminal 1 is not logged in as terminal 2's user";
  // The whole file is compared, so a foreign terminal may neither clear the flag nor change
  // anything else in the shared file.
  EXPECT_EQ(other.dir.read("KL.C0"), block) << "the block still waits for terminal 2";

  // The same directory is now used as terminal 2, whose number matches the one at offset 335. The
  // block is taken, and the working file is MENUS2.
  other.state.terminalNumber = 2;
  other.state.terminalId = "2";
  ASSERT_TRUE(identifyUser(other.state, false));
  EXPECT_EQ(trimRight(other.dir.read("MENUS2").substr(0, 20)), "Second");
  EXPECT_EQ(getInteger(other.dir.read("KL.C0"), 171), 0);
}

TEST(LogIn, AResetRecordThatIsGoneLeadsToThePrompt) {
  StartupSystem s(testing::twoUserMenus());
  // MENUS.DAT holds two menus, so record 7 does not exist. The flag is cleared all the same,
  // otherwise each later start would try the missing record again.
  s.state.loginRecord = 7;
  writeResetBlock(s.state);
  runUntilItWaits(s);
  EXPECT_TRUE(promptShown(s));
  EXPECT_EQ(getInteger(s.dir.read("KL.C0"), 171), 0);
}

TEST(LogIn, TheStartUpTextsAreKeptForTheRun) {
  StartupSystem s(testing::twoUserMenus());
  ::setenv("KLP", "acc", 1);
  ASSERT_TRUE(identifyUser(s.state, false));
  ::unsetenv("KLP");
  ASSERT_EQ(s.state.startupTexts.size(), 14u);
  // The fourth of the fixture's fourteen lines. Its leading blank is part of the text, so the
  // lines must not be trimmed when they are read.
  EXPECT_EQ(s.state.startupTexts[3], " +-*/^=<>(),;");
  EXPECT_EQ(s.state.ignoreList, ":KELVANE:");
  EXPECT_EQ(s.state.messageFileName, "KL.MSG");
  EXPECT_EQ(s.text(1, 1, 4), "    ") << "row 1 holds the date line";
  EXPECT_NE(trimRight(s.row(1)), "");
}

}  // namespace
}  // namespace kl
