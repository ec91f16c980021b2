/*
 * Checks the lock that closes the directory for maintenance and the boxes that tell the user which
 * terminals are running. Several terminals are played in one process: each claimTerminal call
 * returns a FileLock, and that terminal counts as running for as long as the object lives.
 * lockDirectory writes the caller's number to DIR.LOC, and clearAccessLocks removes the file
 * again.
 */
#include "main/shell/directory_lock.h"

#include <gtest/gtest.h>

#include "main/shell/terminal_lock.h"
#include "platform/bytes.h"
#include "tests/support/headless_system.h"

namespace kl {
namespace {

// A headless terminal working as terminal n, with its number claimed as start-up claims it.
struct TerminalSystem : testing::HeadlessSystem {
  // One key is queued because the message box waits for it. A test that opens a second box must
  // type another.
  explicit TerminalSystem(int n) {
    state.terminalNumber = n;
    state.terminalId = std::to_string(n);
    state.terminalLock = claimTerminal(files, n);
    state.settings.screenSaver = false;
    terminal.type("x");
  }
  // The text of the box's rows, trimmed, down to its request for a key.
  std::vector<std::string> boxLines() const {
    std::vector<std::string> lines;
    // Reading stops at the request for a key, so whatever lies below the box is not taken for part
    // of it.
    for (int r = 9; r <= 20 && (lines.empty() || lines.back() != "Press any key"); ++r) {
      std::string inside = trim(text(r, 11, 69));
      if (!inside.empty()) lines.push_back(inside);
    }
    return lines;
  }
};

TEST(LockDirectory, WritesThisTerminalsNumberAndNamesTheOthersStillRunning) {
  TerminalSystem s(2);
  // The returned locks must be kept in variables. Dropping them would end the claims, and the box
  // would name nobody.
  std::unique_ptr<FileLock> one = claimTerminal(s.files, 1);
  std::unique_ptr<FileLock> five = claimTerminal(s.files, 5);
  lockDirectory(s.state);
  EXPECT_EQ(s.dir.read("DIR.LOC"), integerBytes(2));
  EXPECT_EQ(s.boxLines(),
            (std::vector<std::string>{"Directory Locked for Maintenance by Terminal 2", "Still running: Terminals 1, 5",
                                      "They leave at their next menu choice", "Press any key"}));
  EXPECT_TRUE(s.terminal.scriptDone()) << "the box waits for a key";
  // The lock holds this terminal's own number, 2, and that must not shut it out.
  EXPECT_FALSE(lockedOut(s.state)) << "the locking terminal works on";
}

TEST(LockDirectory, AloneItSaysSo) {
  TerminalSystem s(7);
  lockDirectory(s.state);
  EXPECT_EQ(getInteger(s.dir.read("DIR.LOC"), 0), 7);
  EXPECT_EQ(s.boxLines()[1], "No other terminal is running");
}

TEST(ClearAccessLocks, RemovesTheDirectoryLockAndShowsTheRunningTerminals) {
  // Unlike the box for setting the lock, this one counts the calling terminal too, so 3 appears
  // beside 4 and is still named when it is alone.
  TerminalSystem s(3);
  std::unique_ptr<FileLock> four = claimTerminal(s.files, 4);
  s.dir.write("DIR.LOC", integerBytes(3));
  clearAccessLocks(s.state);
  EXPECT_FALSE(s.dir.exists("DIR.LOC"));
  EXPECT_EQ(s.boxLines(),
            (std::vector<std::string>{"Directory Lock Removed", "Running here: Terminals 3, 4", "Press any key"}));

  // Releasing the claim is how terminal 4 stops running here. DIR.LOC is already gone by now, so
  // the second call reports that there was no lock.
  four.reset();
  s.terminal.type("x");
  clearAccessLocks(s.state);
  EXPECT_EQ(s.boxLines(),
            (std::vector<std::string>{"The Directory was not Locked", "Running here: Terminal 3", "Press any key"}));
}

// Fifty terminals, every other number: the list takes several lines inside the box.
TEST(ClearAccessLocks, ALongListOfTerminalsStaysInsideTheBox) {
  TerminalSystem s(1);
  std::vector<std::unique_ptr<FileLock>> others;
  // Odd numbers never form a run, so none of the 50 terminals can be shortened to a range and the
  // list reaches its greatest spread over lines.
  for (int n = 3; n <= 99; n += 2) others.push_back(claimTerminal(s.files, n));
  clearAccessLocks(s.state);
  std::string all;
  // The lines are joined with blanks so that the searches below do not depend on where the list
  // was wrapped.
  for (const std::string& line : s.boxLines()) all += line + " ";
  EXPECT_NE(all.find("Running here: Terminals 1, 3, 5, 7,"), std::string::npos) << all;
  EXPECT_NE(all.find("95, 97, 99 Press any key"), std::string::npos) << all;
  // The columns on both sides of the box must stay blank in each row, which shows that no line of
  // the list ran past its edge.
  for (int r = 8; r <= 20; ++r) {
    EXPECT_EQ(s.text(r, 1, 9), std::string(9, ' ')) << "row " << r;
    EXPECT_EQ(s.text(r, 72, 80), std::string(9, ' ')) << "row " << r;
  }
}

// Two neighbours stay separate, as in "1, 2", and a range starts at three. In the last case 7, 8,
// 9 and 10 become "7-10" while 5 and 99 stand alone.
TEST(TerminalListText, CollapsesRunsOfThreeOrMore) {
  struct Case {
    std::vector<int> terminals;
    const char* text;
  };
  for (const Case& c : {Case{{}, ""}, Case{{4}, "4"}, Case{{1, 2}, "1, 2"}, Case{{1, 2, 3}, "1-3"},
                        Case{{1, 2, 3, 5, 7, 8, 9, 10, 99}, "1-3, 5, 7-10, 99"}}) {
    EXPECT_EQ(terminalListText(c.terminals), c.text);
  }
}

}  // namespace
}  // namespace kl
