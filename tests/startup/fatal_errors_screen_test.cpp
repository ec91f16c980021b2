/*
 * Throws each kind of failure into runWithFatalErrorHandler on a scripted terminal and checks what
 * the user sees and what is left on disk. A failure either ends the program after a key or resets
 * it. A reset writes a block into KL.C0 and then calls the restart callback, and the next startUp
 * takes its user from that block. The tests tell the two outcomes apart by the count of restarts
 * and by the integers at offsets 171 (the reset flag) and 335 (the terminal that wrote the block).
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <new>
#include <stdexcept>

#include "main/shell/menu_records.h"
#include "main/startup/fatal_errors.h"
#include "main/startup/startup.h"
#include "platform/bytes.h"
#include "platform/run_time_error.h"
#include "tests/startup/startup_fixture.h"

namespace kl {
namespace {

// One failure and its expected outcome. The fail function is run inside the handler, so what it
// throws is what the handler has to classify.
struct FailureCase {
  const char* name;
  std::function<void()> fail;
  const char* message;
  // True when the handler must write the reset block and call the restart callback; false when it
  // must wait for a key and leave KL.C0 without the flag.
  bool resets;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class FatalErrors : public ::testing::TestWithParam<FailureCase> {};

// Each class on its screen; the classes that end wait there for a key.
TEST_P(FatalErrors, EndAfterAKeyOrReset) {
  const FailureCase& c = GetParam();
  testing::HeadlessSystem s;
  s.dir.write("KL.C0", testing::commonConfigFixture());
  // Two slots of 14 bytes. The handler must zero the first, which is this terminal's, and leave
  // the second untouched.
  s.dir.write("KL.LOG", std::string(28, 'x'));
  // A reset has to carry this record number over: it comes back as the integer at offset 337 of
  // KL.C0.
  s.state.loginRecord = 2;
  int restarts = 0;
  int64_t before = s.console().milliseconds();
  auto handle = [&] { runWithFatalErrorHandler(s.state, c.fail, [&] { ++restarts; }); };
  if (c.resets) {
    handle();
  } else {
    // No key is scripted, so the wait for one runs out of patience and throws ScriptExhausted.
    // That leaves the message on the screen for the checks below.
    s.terminal.setPatience(500);
    EXPECT_THROW(handle(), ScriptExhausted);
  }
  EXPECT_NE(s.row(7).find(c.message), std::string::npos) << s.dump();
  // Foreground 15 plus background 1 times 16 gives attribute 31.
  EXPECT_EQ(s.console().readAttributeAt(1, 1), 15 + 16) << "white on blue behind the box";
  EXPECT_EQ(s.dir.read("KL.LOG"), std::string(14, '\0') + std::string(14, 'x')) << "this terminal's slot";
  EXPECT_EQ(s.terminal.beeps().size(), 1u);
  EXPECT_EQ(restarts, c.resets ? 1 : 0);
  std::string common = s.dir.read("KL.C0");
  EXPECT_EQ(getInteger(common, 171), c.resets ? 1 : 0) << "the reset flag";
  if (c.resets) {
    // The reset message stays up for at least 1500 ms on the console's clock before the restart.
    EXPECT_GE(s.console().milliseconds() - before, 1500);
    EXPECT_EQ(getInteger(common, 335), 1);
    // The 20-byte field starts with the login record as a two-byte integer, here 2, and the other
    // 18 bytes are blanks.
    EXPECT_EQ(common.substr(337, 20), integerBytes(2) + std::string(18, ' '));
  }
}

// Only a full disk and a file in use wait for a key. Both bad_alloc and length_error count as lack
// of memory, the two drive errors share one text, and the last two cases show that a run-time
// error without a text of its own and a foreign exception both become a system error.
INSTANTIATE_TEST_SUITE_P(
    Classes, FatalErrors,
    ::testing::Values(
        FailureCase{"DiskFull", [] { throw RunTimeError(kDiskFull, "full"); },
                    "Out of Disk Space ! - Press any key to Exit", false},
        FailureCase{"FileInUse", [] { throw RunTimeError(kPermissionDenied, "held"); },
                    "File Open on Server ! - Press any key to Exit", false},
        FailureCase{"OutOfMemory", [] { throw std::bad_alloc(); }, "Out of Memory ! - Resetting", true},
        FailureCase{"OutOfStringSpace", [] { throw std::length_error("long"); }, "Out of Memory ! - Resetting", true},
        FailureCase{"DiskNotReady", [] { throw RunTimeError(kDiskNotReady, "drive"); },
                    "Fault on Hard Disk ! - Resetting", true},
        FailureCase{"MediaError", [] { throw RunTimeError(kDiskMediaError, "media"); },
                    "Fault on Hard Disk ! - Resetting", true},
        FailureCase{"FileNotFound", [] { throw RunTimeError(kFileNotFound, "gone"); }, "System Error - Resetting",
                    true},
        FailureCase{"Unexpected", [] { throw std::runtime_error("?"); }, "System Error - Resetting", true}),
    [](const auto& info) { return std::string(info.param.name); });

// With a key in the script the handler returns normally instead of throwing. The restart callback
// can be null because this class of failure does not call it.
TEST(FatalErrorHandler, AFullDiskEndsAfterAKeyWithTheScreenCleared) {
  testing::HeadlessSystem s;
  s.terminal.type("{wait 200}x");
  runWithFatalErrorHandler(
      s.state, [] { throw RunTimeError(kDiskFull, "full"); }, nullptr);
  EXPECT_TRUE(s.terminal.scriptDone());
  EXPECT_EQ(trimRight(s.row(7)), "");
  EXPECT_EQ(s.console().readAttributeAt(7, 40), 7);
  EXPECT_EQ(s.console().cursorRow(), 1);
  EXPECT_EQ(s.console().cursorColumn(), 1);
  EXPECT_TRUE(s.console().screen().cursorVisible);
}

TEST(FatalErrorHandler, TheMessageIsCentredOnRowSeven) {
  testing::HeadlessSystem s;
  s.terminal.setPatience(500);
  EXPECT_THROW(runWithFatalErrorHandler(
                   s.state, [] { throw RunTimeError(kDiskFull, "full"); }, nullptr),
               ScriptExhausted);
  // 43 characters: (80 - 43) / 2 = 18.5, a half going to the even neighbour.
  EXPECT_EQ(s.text(7, 18, 60), "Out of Disk Space ! - Press any key to Exit");
}

// The whole round: a failure in the menu loop, the reset block, the restart and the
// start-up that follows it.
TEST(FatalErrorHandler, OutOfMemoryResetsAndTheSameUserIsLoggedInWithoutAPrompt) {
  // Boss belongs to the second menu, so the block must name record 2. KLP is unset before the
  // second start, which leaves the block as the only source of a log-in.
  testing::StartupSystem s(testing::twoUserMenus());
  ::setenv("KLP", "boss", 1);
  int restarts = 0;
  runWithFatalErrorHandler(
      s.state, [&] { startUp(s.state, [](SystemState&) -> LoopEnd { throw std::bad_alloc(); }); }, [&] { ++restarts; });
  ::unsetenv("KLP");
  ASSERT_EQ(restarts, 1);
  EXPECT_NE(s.row(7).find("Out of Memory ! - Resetting"), std::string::npos);

  // A fresh terminal without scripted keys and a fresh state over the same files play the
  // restarted program. A password prompt would find no key here.
  HeadlessTerminal terminal;
  SystemState restarted(terminal, s.files);
  std::string menu;
  startUp(restarted, [&](SystemState& state) {
    menu = trimRight(decodeMenuRecord(state.currentMenu).name);
    return LoopEnd::Exit;
  });
  EXPECT_EQ(menu, "Main") << "the user of MENUS.DAT record 2, without a prompt";
  // The log-in clears the flag once it has used the block, so a later start does not log in from
  // it again.
  EXPECT_EQ(getInteger(s.dir.read("KL.C0"), 171), 0);
  EXPECT_TRUE(restarted.restartedByReset);
}

// A reset that would only meet the same failure again ends the program instead; a block
// that another terminal left waiting is no reason for this one not to reset.
TEST(FatalErrorHandler, ARunThatAResetStartedDoesNotResetAgainBeforeTheUserChose) {
  struct Case {
    const char* name;
    bool restartedByReset;
    int blockOfTerminal;  // 0: no block waiting
    bool resets;
  };
  // All three cases run as terminal 2 and fail with bad_alloc, which normally resets. The state
  // flag alone stops it in the first case and a waiting block marked 2 in the second; a block
  // marked 3 does not, and is overwritten.
  for (const Case& c :
       {Case{"restarted by a reset", true, 0, false}, Case{"this terminal's block still waiting", false, 2, false},
        Case{"another terminal's block waiting", false, 3, true}}) {
    testing::HeadlessSystem s;
    s.state.terminalNumber = 2;
    s.state.terminalId = "2";
    std::string common = testing::commonConfigFixture();
    if (c.blockOfTerminal != 0) {
      putBytes(common, 171, integerBytes(1));
      putBytes(common, 335, integerBytes(c.blockOfTerminal));
    }
    s.dir.write("KL.C0", common);
    s.state.restartedByReset = c.restartedByReset;
    // Only the runs that end wait for a key. Without a script scriptDone is expected to hold as
    // well, so the check below serves both outcomes.
    if (!c.resets) s.terminal.type("{wait 200}x");
    int restarts = 0;
    runWithFatalErrorHandler(
        s.state, [] { throw std::bad_alloc(); }, [&] { ++restarts; });
    EXPECT_EQ(restarts, c.resets ? 1 : 0) << c.name;
    EXPECT_TRUE(s.terminal.scriptDone()) << c.name;
    if (c.resets) {
      EXPECT_EQ(getInteger(s.dir.read("KL.C0"), 335), 2) << "the block is this terminal's now";
    }
  }
}

}  // namespace
}  // namespace kl
