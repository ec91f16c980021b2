/*
 * Drives mainLoop with scripted keys and compares the screen, the beeps and the list of items that
 * ran. A test describes its menus as MenuSpecs; MenuLoopSystem turns them into MENUS.DAT, has the
 * working file MENUS1 built from it and puts the first record into the state, where the loop
 * starts. Changes to the state, the lock file or the handlers come after that and before the run.
 * A run ends either with a LoopEnd or, through runUntilItWaits, with ScriptExhausted once the keys
 * are used up; the same system can then be given more keys and run again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "main/shell/main_loop.h"
#include "main/shell/menu_records.h"
#include "main/shell/working_menus.h"
#include "platform/bytes.h"
#include "tests/support/digit_wait.h"
#include "tests/support/headless_system.h"
#include "tests/support/menu_fixtures.h"

namespace kl {
namespace {

using testing::kAfterDigits;
using testing::MenuItemSpec;
using testing::MenuSpec;

// Working menus built for a password and the top menu loaded, as start-up leaves them.
// "Import" items record their argument, so tests can see what the loop ran.
struct MenuLoopSystem : testing::HeadlessSystem {
  explicit MenuLoopSystem(const std::vector<MenuSpec>& menus, const std::string& password = "boss") {
    dir.write("MENUS.DAT", testing::menuDefinitions(menus));
    EXPECT_TRUE(buildWorkingMenus(state, password));
    // MENUS1 holds records of fixed length, menu n at (n - 1) * kMenuRecordLength, so the first
    // record goes with menu number 1.
    state.currentMenu = dir.read("MENUS1").substr(0, kMenuRecordLength);
    state.currentMenuNumber = state.previousMenuNumber = 1;
    state.repaintScreen = true;
    state.settings.screenSaver = false;
    // This handler and the recovery one below capture this, so the system has to stay where it was
    // constructed.
    services.actions.add(action::Import, [this](SystemState& s, const MenuItem& item) {
      std::string argument = trimRight(item.argument);
      // Recorded before onImport is called, so the count passed to it includes the present run: 1
      // the first time.
      ran.push_back(argument);
      if (onImport) onImport(s, argument, static_cast<int>(std::count(ran.begin(), ran.end(), argument)));
    });
    services.recoverInterruptedWork = [this](SystemState&) { ++recoveries; };
  }

  LoopEnd run() { return mainLoop(state, services); }
  // Runs until the script is used up and the loop waits for another key.
  void runUntilItWaits() {
    // When the keys run out the exception leaves mainLoop in the middle of its wait; state, screen
    // and ran keep what they held then, which is what the callers check.
    terminal.setPatience(1000);
    EXPECT_THROW(run(), ScriptExhausted);
  }
  // Where the top menu shows item k.
  std::string topItem(int k) const { return text(8 + k, 23, 56); }

  MainLoopServices services;
  std::vector<std::string> ran;
  // Called with the argument and how often its item has run now.
  std::function<void(SystemState&, const std::string&, int)> onImport;
  int recoveries = 0;
};

// The slot is the item's place in the definition, gaps allowed; the argument doubles as the name
// under which the run is recorded.
MenuItemSpec importItem(int slot, const std::string& argument) { return {slot, "Run " + argument, "Import", argument}; }

TEST(MainLoop, ShowsTheFirstMenuOfThePasswordWithItemsNumberedByTheirPlace) {
  // Slots 2 and 5 appear as items 1 and 2, so the key 2 runs slot 5. Other carries the password
  // too, in capitals, yet Main opens because it stands first.
  MenuLoopSystem s({MenuSpec{"Main", "Main Menu", "boss", {importItem(2, "two"), importItem(5, "five")}},
                    MenuSpec{"Other", "Other Menu", "BOSS", {importItem(1, "other")}}});
  s.terminal.type("2" + kAfterDigits + "{Esc}y");
  EXPECT_EQ(s.run(), LoopEnd::Exit);
  EXPECT_NE(s.row(6).find("Main Menu"), std::string::npos);
  // Item 1 is on row 9, and columns 23 to 56 are 34 characters, so the blanks after the caption
  // are compared as well.
  EXPECT_EQ(s.topItem(1), "1   Run two                       ");
  EXPECT_EQ(s.topItem(2), "2   Run five                      ");
  EXPECT_EQ(s.text(1, 1, 10), "Terminal 1");
  EXPECT_EQ(s.ran, std::vector<std::string>{"five"}) << "item 2 is slot 5";
  EXPECT_EQ(s.recoveries, 1);
}

TEST(MainLoop, AMenuWithoutItemsOffersOneThatDoesNothing) {
  MenuLoopSystem s({MenuSpec{"Main", "", "boss"}});
  // Enter picks the placeholder item, after which the loop has to be waiting for a key again.
  s.terminal.type("{Enter}");
  s.runUntilItWaits();
  EXPECT_EQ(s.topItem(1), "1   There are no Menu Items !     ");
  EXPECT_NE(s.row(6).find("Kelvane"), std::string::npos) << "a blank title shows the display name";
  EXPECT_EQ(s.row(14).find("Finished"), std::string::npos) << "the item is no way out";
}

TEST(MainLoop, EscInTheTopMenuAsksWhetherTheUserHasFinished) {
  MenuLoopSystem s({MenuSpec{"Main", "Main Menu", "boss", {importItem(1, "one")}}});
  // Two Esc keys bring up the question twice, one beep each: n answers the first, y the second and
  // ends the loop.
  s.terminal.type("{Esc}xn{Esc}y");
  EXPECT_EQ(s.run(), LoopEnd::Exit);
  EXPECT_EQ(s.text(14, 34, 47), "Finished (y/n)");
  EXPECT_EQ(s.terminal.beeps().size(), 2u) << "N went back to the menu, which was left again";
  EXPECT_TRUE(s.ran.empty());
}

// "Shared" is listed in Main and in Other; the build reaches it from Main first.
TEST(MainLoop, ASubMenuListedTwiceIsPresentOnceAndEscReturnsToItsFirstParent) {
  MenuLoopSystem s(
      {MenuSpec{
           "Main", "Main Menu", "boss", {{1, "Other", "User Menu", "Other"}, {2, "Shared", "User Menu", "Shared"}}},
       MenuSpec{"Other", "Other Menu", "", {{1, "Shared", "User Menu", "Shared"}}},
       MenuSpec{"Shared", "Shared Menu", "", {importItem(1, "shared")}}});
  // Main, Other and Shared give three records; the second listing of Shared adds none.
  EXPECT_EQ(s.dir.read("MENUS1").size(), 3u * kMenuRecordLength);
  // Other, then Shared from there; Esc there leads to Main, where Esc asks.
  s.terminal.type("1" + kAfterDigits + "1" + kAfterDigits + "1" + kAfterDigits + "{Esc}{Esc}y");
  // Two Esc keys are enough only because the first one skips Other. Were Other in between, the
  // second would just reach Main, and no question would be open to take the y.
  EXPECT_EQ(s.run(), LoopEnd::Exit);
  EXPECT_EQ(s.ran, std::vector<std::string>{"shared"});
  EXPECT_EQ(s.terminal.beeps().size(), 1u);
}

TEST(MainLoop, ABatchTopMenuRunsItsItemsInOrderAndEndsWithoutAsking) {
  MenuLoopSystem s({MenuSpec{"Night",
                             "Night run",
                             "boss",
                             {importItem(1, "one"), importItem(4, "two"), importItem(9, "three")},
                             "Batch Execute"}});
  // No keys are typed: the batch must get from slot 1 over 4 to 9, and out of the loop, without
  // waiting for one.
  EXPECT_EQ(s.run(), LoopEnd::Exit);
  EXPECT_EQ(s.ran, (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_TRUE(s.terminal.beeps().empty());
}

// Found by fuzzing: a batch menu whose parent is no record of the working file (a damaged
// MENUS1) ran its items again and again without end. It now ends as the top menu does.
TEST(MainLoop, ABatchMenuWhoseParentIsNoMenuEndsAsTheTopOne) {
  for (int parent : {-1, -256, 40}) {
    SCOPED_TRACE("parent " + std::to_string(parent));
    MenuLoopSystem s({MenuSpec{"Night", "Night run", "boss", {importItem(1, "one")}, "Batch Execute"}});
    // The parent number sits at offset 100 of the record. It is changed in the loaded copy, which
    // the loop works from, while MENUS1 keeps the good value.
    putBytes(s.state.currentMenu, 100, integerBytes(parent));
    s.onImport = [](SystemState&, const std::string&, int times) {
      // A correct run calls this once with times 1; the fourth call throws, so a batch that
      // repeats fails the test instead of hanging it.
      if (times > 3) throw std::runtime_error("the batch runs without end");
    };
    EXPECT_EQ(s.run(), LoopEnd::Exit);
    EXPECT_EQ(s.ran, std::vector<std::string>{"one"});
  }
}

struct BatchSteering {
  const char* name;
  // Called from within an item, as onImport, with the argument and the round; it steers by
  // changing batchMenu, which the loop consults when the item is done.
  std::function<void(SystemState&, const std::string&, int)> steer;
  std::vector<std::string> ran;
};
void PrintTo(const BatchSteering& c, std::ostream* os) { *os << c.name; }

class BatchSteered : public ::testing::TestWithParam<BatchSteering> {};

TEST_P(BatchSteered, ByTheProcedureCommands) {
  MenuLoopSystem s(
      {MenuSpec{"Night",
                "Night run",
                "boss",
                {importItem(1, "one"), importItem(2, "two"), importItem(3, "three"), importItem(4, "four")},
                "Batch Execute"}});
  s.onImport = GetParam().steer;
  EXPECT_EQ(s.run(), LoopEnd::Exit);
  EXPECT_EQ(s.ran, GetParam().ran);
}

INSTANTIATE_TEST_SUITE_P(MainLoop, BatchSteered,
                         ::testing::Values(BatchSteering{"NextBatchSkipsAhead",
                                                         [](SystemState& st, const std::string& arg, int) {
                                                           // Set while item 1 runs, this makes 4 the next item,
                                                           // so 2 and 3 are passed over.
                                                           if (arg == "one") st.batchMenu.nextItem = 4;
                                                         },
                                                         {"one", "four"}},
                                           BatchSteering{"NextBatchGoesBack",
                                                         [](SystemState& st, const std::string& arg, int round) {
                                                           // The round keeps the jump from happening twice.
                                                           // Without it each run of two would lead back to item
                                                           // 1 and the batch would never reach three.
                                                           if (arg == "two" && round == 1) st.batchMenu.nextItem = 1;
                                                         },
                                                         {"one", "two", "one", "two", "three", "four"}},
                                           BatchSteering{"ExitBatchMenuEndsIt",
                                                         [](SystemState& st, const std::string& arg, int) {
                                                           // The item that sets the flag still counts as run;
                                                           // three and four no longer start.
                                                           if (arg == "two") st.batchMenu.exitBatchMenu = true;
                                                         },
                                                         {"one", "two"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A batch reached from a "Normal" menu starts at item 1; one that an item left for a
// sub-menu goes on where it stopped when the sub-menu is left.
TEST(MainLoop, ABatchSubMenuKeepsItsPlaceWhileAnItemVisitsAnotherMenu) {
  MenuLoopSystem s({MenuSpec{"Main", "Main Menu", "boss", {{1, "Nightly", "User Menu", "Nightly"}}},
                    MenuSpec{"Nightly",
                             "Nightly",
                             "",
                             {importItem(1, "a"), {2, "Detail", "User Menu", "Detail"}, importItem(3, "c")},
                             "Batch Execute"},
                    MenuSpec{"Detail", "Detail", "", {importItem(1, "d")}}});
  // The first 1 opens Nightly, which runs a and opens Detail; there 1 runs d and Esc returns to
  // Nightly at item 3, c. Back in Main, 1 starts Nightly afresh with a, Esc leaves Detail at once
  // and c follows. The last Esc and y answer the question in Main.
  s.terminal.type("1" + kAfterDigits + "1" + kAfterDigits + "{Esc}1" + kAfterDigits + "{Esc}{Esc}y");
  EXPECT_EQ(s.run(), LoopEnd::Exit);
  EXPECT_EQ(s.ran, (std::vector<std::string>{"a", "d", "c", "a", "c"}));
  // Nightly is the second menu, so its record starts one record length into the file.
  std::string nightly = s.dir.read("MENUS1").substr(kMenuRecordLength, kMenuRecordLength);
  EXPECT_EQ(decodeMenuRecord(nightly).batchPosition, 1) << "written back when the loop left it";
}

struct ModeCase {
  const char* option;
  std::vector<std::string> ran;
};
void PrintTo(const ModeCase& c, std::ostream* os) { *os << '"' << c.option << '"'; }

class ChoiceModes : public ::testing::TestWithParam<ModeCase> {};

// A typed number runs its item at once, unless the menu runs items on Enter only.
TEST_P(ChoiceModes, DecideWhetherATypedNumberRunsItsItem) {
  MenuSpec main{"Main", "Main Menu", "boss", {importItem(1, "one"), importItem(2, "two")}};
  main.option = GetParam().option;
  MenuLoopSystem s({main});
  // With a blank option 2 runs the item and Enter runs it again, since the choice is still on it:
  // two, two. With Run on Return Key the digit just chooses and Enter gives the single run.
  s.terminal.type("2" + kAfterDigits + "{Enter}{Esc}y");
  EXPECT_EQ(s.run(), LoopEnd::Exit);
  EXPECT_EQ(s.ran, GetParam().ran);
}

INSTANTIATE_TEST_SUITE_P(MainLoop, ChoiceModes,
                         ::testing::Values(ModeCase{"", {"two", "two"}}, ModeCase{"Run on Return Key", {"two"}}));

TEST(MainLoop, APreselectionChoosesTheItemOnceAndIsCleared) {
  MenuLoopSystem s(
      {MenuSpec{"Main", "Main Menu", "boss", {importItem(1, "one"), importItem(2, "two"), importItem(3, "three")}}});
  // The first Enter therefore runs three without any movement. Home then goes to item 1, and the
  // second Enter runs one, which shows that the preselection does not come back.
  s.state.batchMenu.preselection = 3;
  s.terminal.type("{Enter}{Home}{Enter}{Esc}y");
  EXPECT_EQ(s.run(), LoopEnd::Exit);
  EXPECT_EQ(s.ran, (std::vector<std::string>{"three", "one"}));
  EXPECT_EQ(s.state.batchMenu.preselection, 0);
}

TEST(MainLoop, ChangeDirectoriesAndExitToDosEndTheLoop) {
  MenuLoopSystem s({MenuSpec{
      "Main",
      "Main Menu",
      "boss",
      {{1, "Change", "Change Directories", ""}, {2, "Leave", "Exit to DOS", ""}, {3, "Quiet", "System Menus", ""}}}});
  // The digit alone ends this run, so its usual kAfterDigits is left for the script of the next
  // one.
  s.terminal.type("1");
  EXPECT_EQ(s.run(), LoopEnd::ChangeDirectories);
  // Item 3 has to leave the loop running, or the 2 that gives Exit would not be read.
  s.terminal.type(kAfterDigits + "3" + kAfterDigits + "2");
  EXPECT_EQ(s.run(), LoopEnd::Exit);
  EXPECT_TRUE(s.terminal.beeps().empty()) << "no question asked";
}

// The settings may change the colours: the screen is opened afresh, with the recovery
// and the lock check that belong to it, and the frame shows the top menu again.
TEST(MainLoop, ConfigureTerminalRepaintsTheWholeScreen) {
  MenuLoopSystem s(
      {MenuSpec{"Main", "Main Menu", "boss", {{1, "Tools", "User Menu", "Tools"}}},
       MenuSpec{"Tools", "Tools", "", {{1, "Configure", "Configure Terminal", ""}, importItem(2, "two")}}});
  int configured = 0;
  s.services.actions.add(action::ConfigureTerminal, [&](SystemState& st, const MenuItem&) {
    ++configured;
    // Row 5 lies outside the rows where the menus are looked for, so the marks vanish only if the
    // whole screen is painted again.
    st.console.writeAt(5, 1, std::string(80, 'x'), 7);
  });
  // 1 opens Tools, 2 runs an ordinary item there and the last 1 opens the settings. The ordinary
  // item is in the script to show that it brings no second recovery.
  s.terminal.type("1" + kAfterDigits + "2" + kAfterDigits + "1" + kAfterDigits);
  s.runUntilItWaits();
  EXPECT_EQ(configured, 1);
  EXPECT_EQ(s.recoveries, 2) << "after start-up and after the settings, not after the other item";
  EXPECT_NE(s.row(6).find("Main Menu"), std::string::npos);
  EXPECT_NE(s.row(11).find("Tools"), std::string::npos) << "the sub-menu open over it as before";
  EXPECT_EQ(s.text(13, 11, 44), "1   Configure                     ");
  EXPECT_EQ(s.row(5).find('x'), std::string::npos);
}

// Esc in the sub-menu still leads back to the top menu after the repaint.
TEST(MainLoop, AfterTheSettingsTheSubMenuStillLeadsBack) {
  MenuLoopSystem s({MenuSpec{"Main", "Main Menu", "boss", {{1, "Tools", "User Menu", "Tools"}}},
                    MenuSpec{"Tools", "Tools", "", {{1, "Configure", "Configure Terminal", ""}}}});
  // After the settings the first Esc closes Tools. The second asks in Main, and n keeps the loop
  // there, where currentMenuNumber is 1.
  s.terminal.type("1" + kAfterDigits + "1" + kAfterDigits + "{Esc}{Esc}n");
  s.runUntilItWaits();
  EXPECT_EQ(s.state.currentMenuNumber, 1);
  EXPECT_NE(s.row(6).find("Main Menu"), std::string::npos);
  EXPECT_EQ(s.row(11).find("Tools"), std::string::npos);
}

TEST(MainLoop, ItemsWhoseSubMenuWasNotFoundDoNothing) {
  MenuLoopSystem s(
      {MenuSpec{"Main",
                "Main Menu",
                "boss",
                {{1, "Lost", "User Menu", "Nowhere"}, {2, "Form", "Data Entry", "No Form"}, importItem(3, "three")}}});
  // Items 1 and 2 name a menu and a form that were not found. Item 3 then runs from the same menu,
  // so neither of them moved the loop elsewhere or ended it.
  s.terminal.type("1" + kAfterDigits + "2" + kAfterDigits + "3" + kAfterDigits + "{Esc}y");
  EXPECT_EQ(s.run(), LoopEnd::Exit);
  EXPECT_EQ(s.ran, std::vector<std::string>{"three"});
}

struct LockCase {
  int lockedFor;
  bool lockedOut;
};
void PrintTo(const LockCase& c, std::ostream* os) { *os << "DIR.LOC holding " << c.lockedFor; }

class DirectoryLock : public ::testing::TestWithParam<LockCase> {};

TEST_P(DirectoryLock, LetsOnlyItsTerminalIn) {
  MenuLoopSystem s({MenuSpec{"Main", "Main Menu", "boss", {importItem(1, "one")}}});
  s.dir.write("DIR.LOC", integerBytes(GetParam().lockedFor));
  // Under another terminal's lock the 1 is the key that dismisses the notice and the rest is not
  // needed; otherwise it runs item 1, and Esc and y leave.
  s.terminal.type("{wait 500}1" + kAfterDigits + "{Esc}y");
  EXPECT_EQ(s.run(), LoopEnd::Exit);
  bool shown = s.row(11).find("Sorry ! Directory Locked for Maintenance - Any Key to Exit") != std::string::npos;
  EXPECT_EQ(shown, GetParam().lockedOut);
  EXPECT_EQ(s.ran.empty(), GetParam().lockedOut);
  EXPECT_TRUE(s.dir.exists("DIR.LOC")) << "the program never touches the lock";
}

// The system under test is terminal 1, so a lock holding 1 is its own and lets it in, while one
// holding 2 shuts it out.
INSTANTIATE_TEST_SUITE_P(MainLoop, DirectoryLock, ::testing::Values(LockCase{1, false}, LockCase{2, true}));

// Terminal 2 locks the directory, goes on working alone, and opens it again.
TEST(MainLoop, LockDirectoryAndClearAccessLocksRunFromTheMenu) {
  MenuLoopSystem s(
      {MenuSpec{"Main",
                "Main Menu",
                "boss",
                {{1, "Lock", "Lock Directory", ""}, {2, "Clear", "Clear Access Locks", ""}, importItem(3, "work")}}});
  // The state keeps the terminal both as a number and as text, and the two have to agree.
  s.state.terminalNumber = 2;
  s.state.terminalId = "2";
  // The x after the wait dismisses the box that the lock item leaves on the screen; without it the
  // next digit would be taken for that key.
  s.terminal.type("1" + kAfterDigits + "{wait 100}x");
  s.terminal.type("3" + kAfterDigits);
  // This run stops at its wait with the lock in place. The second call enters mainLoop anew, so
  // terminal 2 also has to get past its own lock on the way in.
  s.runUntilItWaits();
  EXPECT_EQ(s.dir.read("DIR.LOC"), integerBytes(2));
  EXPECT_EQ(s.ran, std::vector<std::string>{"work"}) << "the locking terminal is not locked out";
  s.terminal.type("2" + kAfterDigits + "{wait 100}x");
  s.runUntilItWaits();
  EXPECT_FALSE(s.dir.exists("DIR.LOC"));
  EXPECT_NE(s.row(6).find("Main Menu"), std::string::npos) << "the menu is back after the box";
}

}  // namespace
}  // namespace kl
