/*
 * Runs the whole start-up with KL_TERMINAL set to different values and checks which files, lock
 * and screens follow from it. The variable has to be in place before start() is called, and
 * Environment takes it away again at the end of the scope. An accepted number reaches the main
 * loop; a refused one shows a box, which showRefusal leaves standing for the test to read.
 */
#include "main/startup/terminal_number.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "main/shell/menu_records.h"
#include "main/shell/terminal_lock.h"
#include "main/startup/startup.h"
#include "platform/bytes.h"
#include "tests/startup/startup_fixture.h"

namespace kl {
namespace {

using testing::StartupSystem;

// KL_TERMINAL and KLP for one test.
class Environment {
 public:
  // A null terminal sets nothing, which tests the unset variable, while "" sets it to an empty
  // value.
  Environment(const char* terminal, const char* password = "boss") {
    if (terminal) ::setenv("KL_TERMINAL", terminal, 1);
    ::setenv("KLP", password, 1);
  }
  ~Environment() {
    ::unsetenv("KL_TERMINAL");
    ::unsetenv("KLP");
  }
};

// Runs the start-up; true when it reached the main loop.
bool start(StartupSystem& s) {
  bool reached = false;
  // The loop passed in ends at once with Exit, so start-up returns right after reaching it.
  startUp(s.state, [&](SystemState&) {
    reached = true;
    return LoopEnd::Exit;
  });
  return reached;
}

// Runs the start-up until its refusal waits for a key.
void showRefusal(StartupSystem& s) {
  s.terminal.type("{wait 300}");
  s.terminal.setPatience(1000);
  EXPECT_THROW(start(s), ScriptExhausted);
}

TEST(TerminalNumber, ItsFilesAndItsLockFollowKlTerminal) {
  StartupSystem s(testing::twoUserMenus());
  Environment environment("7");
  ASSERT_TRUE(start(s));
  EXPECT_EQ(s.state.terminalNumber, 7);
  EXPECT_EQ(s.state.terminalId, "7");
  EXPECT_EQ(s.dir.read("KL.C7"), s.dir.read("KL.C0")) << "a new workplace starts from the common file";
  EXPECT_EQ(trimRight(s.dir.read("MENUS7").substr(0, 20)), "Main");
  for (const char* name : {"KL.C1", "MENUS1", "TM7"}) EXPECT_FALSE(s.dir.exists(name)) << name;
  EXPECT_EQ(claimTerminal(s.files, 7), nullptr) << "the run holds its number";
  EXPECT_EQ(runningTerminals(s.files), std::vector<int>{7});
}

TEST(TerminalNumber, UnsetOrEmptyIsTerminalOne) {
  // The cast gives both list elements the type const char*; a bare nullptr beside "" would leave
  // the loop without a common type.
  for (const char* value : {static_cast<const char*>(nullptr), ""}) {
    StartupSystem s(testing::twoUserMenus());
    Environment environment(value);
    ASSERT_TRUE(start(s));
    EXPECT_EQ(s.state.terminalId, "1");
    EXPECT_TRUE(s.dir.exists("MENUS1"));
  }
}

TEST(TerminalNumber, SettingsThatAreNoTerminalNumberAreShownInABox) {
  struct Case {
    const char* value;
    const char* shown;
  };
  // The value is made printable for the box: the tab in "1\t" appears as a question mark, and 41
  // digits are cut to 40 followed by three dots.
  for (const Case& c :
       {Case{"0", "0"}, Case{"100", "100"}, Case{"-3", "-3"}, Case{"abc", "abc"}, Case{"2x", "2x"}, Case{" 2", " 2"},
        Case{"1\t", "1?"},
        Case{"12345678901234567890123456789012345678901", "1234567890123456789012345678901234567890..."}}) {
    StartupSystem s(testing::twoUserMenus());
    Environment environment(c.value);
    showRefusal(s);
    // Reading starts at column 11, so the four leading blanks belong to the expected text and the
    // sentence itself begins at column 15.
    EXPECT_EQ(trimRight(s.text(8, 11, 69)), "    KL_TERMINAL must be a terminal number from 1 to 99") << c.value;
    EXPECT_EQ(trimRight(s.text(10, 15, 69)), std::string("It reads \"") + c.shown + "\"") << c.value;
    EXPECT_EQ(s.text(13, 28, 48), "Press any Key to exit");
    EXPECT_EQ(s.state.console.readAttributeAt(8, 15), s.state.colours.overlaidWindow);
  }
}

TEST(TerminalNumber, ARefusedNumberEndsAfterAKeyWithNothingWritten) {
  StartupSystem s(testing::twoUserMenus());
  s.dir.write("KL.CMD", testing::commandFile("boss"));
  Environment environment("abc");
  s.terminal.type("{wait 300}x");
  EXPECT_FALSE(start(s));
  EXPECT_EQ(trimRight(s.row(2)), "Bye!");
  EXPECT_TRUE(s.terminal.scriptDone()) << "the box waited for a key";
  EXPECT_EQ(s.terminal.beeps().size(), 1u);
  for (const char* name : {"KL.C1", "MENUS1", "KL.T1"}) EXPECT_FALSE(s.dir.exists(name)) << name;
  EXPECT_FALSE(s.dir.exists("KL.CMD")) << "its password is nobody else's to take";
}

// A number that a running program holds belongs to that program, and so do its files.
TEST(TerminalNumber, ANumberInUseIsRefusedBeforeAnyOfItsFilesIsTouched) {
  StartupSystem s(testing::twoUserMenus());
  // The test holds the lock itself and so plays the other program; the number stays taken until
  // running is reset.
  std::unique_ptr<FileLock> running = claimTerminal(s.files, 4);
  s.dir.write("KL.CMD", testing::commandFile("boss"));
  s.dir.write("MENUS4", "theirs");
  Environment environment("4");
  showRefusal(s);
  EXPECT_EQ(s.text(8, 15, 60), "Terminal 4 is already in use in this directory");
  EXPECT_EQ(s.text(13, 28, 48), "Press any Key to exit");
  EXPECT_EQ(s.dir.read("MENUS4"), "theirs");
  EXPECT_FALSE(s.dir.exists("KL.C4"));
  EXPECT_FALSE(s.dir.exists("KL.CMD")) << "its password is nobody else's to take";

  // The same system starts again, so the earlier refusal must not have kept the number for itself.
  running.reset();
  s.terminal.type("x");
  EXPECT_TRUE(start(s)) << "free once the other program has ended";
  EXPECT_EQ(s.state.terminalId, "4");
}

}  // namespace
}  // namespace kl
