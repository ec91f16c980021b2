/*
 * Drives startUp as a whole with a lambda in place of the main loop, which receives the state
 * after checks and log-in and decides by its LoopEnd what happens next. Exit ends the run, while
 * ChangeDirectories sends control back to the log-in. The checks inside the lambda see what the
 * real loop would be given, and counters outside it prove how often it was reached. KLP belongs to
 * the whole process, so tests that set it unset it afterwards.
 */
#include "main/startup/startup.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "main/shell/menu_records.h"
#include "main/storage/form_storage.h"
#include "main/storage/recover_interrupted_work.h"
#include "platform/bytes.h"
#include "tests/startup/startup_fixture.h"
#include "tests/support/shipped_files.h"
#include "tests/support/storage_report_log.h"

namespace kl {
namespace {

using testing::StartupSystem;

std::string currentMenuName(const SystemState& state) { return trimRight(decodeMenuRecord(state.currentMenu).name); }

TEST(StartUp, LogsInAndHandsTheTopMenuToTheMainLoop) {
  StartupSystem s(testing::twoUserMenus());
  std::string terminal = testing::commonConfigFixture();
  // The integer at offset 0 is the colour scheme. The common file holds 2, so a 4 in the state
  // shows that the terminal's own file was used.
  putBytes(terminal, 0, integerBytes(4));
  s.dir.write("KL.C1", terminal);
  ::setenv("KLP", "boss", 1);
  int loops = 0;
  startUp(s.state, [&](SystemState& state) {
    ++loops;
    EXPECT_EQ(currentMenuName(state), "Main");
    EXPECT_EQ(state.currentMenu.size(), 884u);
    EXPECT_EQ(state.currentMenuNumber, 1);
    EXPECT_EQ(state.previousMenuNumber, 1);
    EXPECT_TRUE(state.repaintScreen);
    EXPECT_EQ(state.colourScheme, 4);
    EXPECT_EQ(state.colours.defaultText, 11) << "the colours of scheme 4";
    EXPECT_EQ(state.displayType, "COLOR");
    EXPECT_EQ(state.functionNames.size(), 52u);
    EXPECT_EQ(state.functionNames.front(), "Default");
    EXPECT_EQ(state.functionNames[43], "Chr$");
    EXPECT_EQ(state.functionNames.back(), "Reverse");
    return LoopEnd::Exit;
  });
  ::unsetenv("KLP");
  // Without this count the test would pass even if the lambda, and with it the checks inside,
  // never ran.
  EXPECT_EQ(loops, 1);
}

TEST(StartUp, AMonochromeTerminalIsTheMonoDisplay) {
  StartupSystem s(testing::twoUserMenus());
  s.terminal.setColours(false);
  ::setenv("KLP", "boss", 1);
  startUp(s.state, [](SystemState& state) {
    EXPECT_EQ(state.displayType, "MONO");
    // Attribute 112 is background 7 times 16 with foreground 0, which is reverse video.
    EXPECT_EQ(state.colours.firstWindow, 112);
    return LoopEnd::Exit;
  });
  ::unsetenv("KLP");
}

TEST(StartUp, ARefusedStartNeverReachesTheMainLoop) {
  StartupSystem s(testing::twoUserMenus());
  // One of the files the start-up checks look for is missing, so the start is refused and the
  // scripted key ends it.
  s.files.remove("KL.REL");
  s.terminal.type("{wait 500}x");
  startUp(s.state, [](SystemState&) -> LoopEnd {
    ADD_FAILURE() << "the main loop ran";
    return LoopEnd::Exit;
  });
  EXPECT_EQ(trimRight(s.row(2)), "Bye!");
}

// "Change Directories" logs in again through the prompt: KLP is not read again and the
// colours chosen meanwhile stay.
TEST(StartUp, ChangeDirectoriesLogsInAgainThroughThePrompt) {
  StartupSystem s(testing::twoUserMenus());
  ::setenv("KLP", "boss", 1);
  // The first log-in comes from KLP and uses no keys. These are meant for the second, where "acc"
  // must win although KLP still says boss.
  s.terminal.type("{wait 500}acc{Enter}");
  std::vector<std::string> menus;
  startUp(s.state, [&](SystemState& state) {
    menus.push_back(currentMenuName(state));
    if (menus.size() > 1) return LoopEnd::Exit;
    // The files hold scheme 2 and border 1, so finding 5 and 2 after the second log-in proves the
    // settings were not loaded again.
    state.colourScheme = 5;
    state.borderStyle = 2;
    return LoopEnd::ChangeDirectories;
  });
  ::unsetenv("KLP");
  EXPECT_EQ(menus, (std::vector<std::string>{"Main", "Accounts"}));
  EXPECT_EQ(s.state.colourScheme, 5);
  EXPECT_EQ(s.state.borderStyle, 2);
  EXPECT_EQ(s.state.loginRecord, 1);
}

// A pack of the menus stopped half way left MENUS.DAT without the menu of the password
// that KLP gives: it is finished before the log-in reads the menus, so the user gets in.
TEST(StartUp, AnInterruptedPackOfTheMenusIsFinishedBeforeTheLogIn) {
  std::vector<testing::MenuSpec> menus = testing::twoUserMenus();  // Accounts, then Main
  StartupSystem s(menus);
  s.dir.write("KL.MEN", testing::shippedFile("KL.MEN"));
  // The state of a pack cut short: MENUS.PAK holds both menus, while the new MENUS.DAT has only
  // Accounts. Boss belongs to the menu that is still missing.
  s.files.rename("MENUS.DAT", "MENUS.PAK");
  s.dir.write("MENUS.DAT", testing::menuDefinition(menus[0]));
  ::setenv("KLP", "boss", 1);
  testing::StorageReportLog report;
  FormStorage storage(s.files, report);
  std::string reached;
  // The third argument is the recovery step. It has to run before the log-in searches MENUS.DAT,
  // or the password from KLP would match no menu.
  startUp(
      s.state,
      [&](SystemState& state) {
        reached = currentMenuName(state);
        return LoopEnd::Exit;
      },
      [&](SystemState&) { recoverMenuPack(storage); });
  ::unsetenv("KLP");
  EXPECT_EQ(reached, "Main");
  EXPECT_FALSE(s.dir.exists("MENUS.PAK"));
  // The finished file holds both menus in their old order, so login record numbers still point to
  // the same users.
  EXPECT_EQ(s.dir.read("MENUS.DAT"), testing::menuDefinitions(menus));
}

}  // namespace
}  // namespace kl
