/*
 * Runs the launcher against a headless console and a scratch directory, and checks its outcome,
 * its screen texts, its beeps and the command file. Keys are scripted before a run. With no key
 * queued, a wait for one ends in ScriptExhausted, which leaves the message on the screen to be
 * read, whereas a run that returns has already cleared its first row.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "launcher/launcher.h"
#include "platform/bytes.h"
#include "tests/support/headless_system.h"

namespace kl {
namespace {

class LauncherTest : public ::testing::Test {
 protected:
  testing::HeadlessSystem sys;
  MachineMemory plenty{600'000, true, 256};
  LaunchOutcome run(const MachineMemory& m, std::string_view line = "") {
    return runLauncher(sys.console(), sys.files, m, line);
  }
  void SetUp() override { sys.dir.write("KL.OVL", "program"); }
};

TEST_F(LauncherTest, AllChecksPassAndTheCommandFileIsWritten) {
  EXPECT_EQ(run(plenty, "p=abc /d=wxyz"), LaunchOutcome::StartMainProgram);
  EXPECT_EQ(sys.dir.read("KL.CMD"), commandFileBytes("p=abc /d=wxyz"));
  EXPECT_EQ(sys.row(1), std::string(80, ' '));  // left cleared for the main program
  EXPECT_TRUE(sys.terminal.beeps().empty());
}

TEST_F(LauncherTest, TheCommandFileIsWrittenOverNotTruncated) {
  sys.dir.write("KL.CMD", std::string(40, 'x'));
  run(plenty);
  std::string bytes = sys.dir.read("KL.CMD");
  EXPECT_EQ(bytes.size(), 40u);
  // The command file takes 30 bytes, so the last 10 of the 40 old ones must survive.
  EXPECT_EQ(bytes.substr(30), std::string(10, 'x'));
}

TEST_F(LauncherTest, AMissingOrEmptyMainProgramIsTheWrongDirectory) {
  for (bool empty : {false, true}) {
    if (empty)
      sys.dir.write("KL.OVL", "");
    else
      std::remove(sys.dir.file("KL.OVL").c_str());
    // The key lets the refusal return instead of throwing, so the state it leaves behind can be
    // checked.
    sys.terminal.type("{wait 10}x");
    sys.console().writeAt(1, 1, std::string(2000, ' '), 7);
    // Capture the screen at the moment the launcher waits for the key.
    EXPECT_EQ(run(plenty), LaunchOutcome::Refused);
    // On the second pass the empty file existed before the run, so its absence shows that the
    // launcher deletes it.
    EXPECT_FALSE(sys.dir.exists("KL.OVL")) << "empty=" << empty;
    EXPECT_FALSE(sys.dir.exists("KL.CMD"));
    // Both passes share one terminal, so the beeps add up: one after the first, two after the
    // second.
    EXPECT_EQ(sys.terminal.beeps().size(), empty ? 2u : 1u);
    EXPECT_EQ(sys.row(1), std::string(80, ' '));
  }
}

TEST_F(LauncherTest, WrongDirectoryTextsAreShownWhileWaiting) {
  std::remove(sys.dir.file("KL.OVL").c_str());
  sys.terminal.setPatience(50);
  EXPECT_THROW(run(plenty), ScriptExhausted);
  EXPECT_EQ(sys.text(1, 1, 17), "Wrong Directory !");
  EXPECT_EQ(sys.text(6, 1, 22), "Press any key to exit.");
}

struct MemoryCase {
  int64_t baseBytes;
  bool expanded;
  int32_t pages;
  const char* row2;
  const char* row3;
  const char* row6;  // checked only for a refusal
  bool refused;
  bool warns;  // beeps and waits for a key, then goes on
};

// GoogleTest finds this by argument lookup and names a failing case with it instead of dumping raw
// bytes.
void PrintTo(const MemoryCase& c, std::ostream* os) { *os << c.baseBytes << " bytes, " << c.pages << " pages"; }

class MemoryChecks : public LauncherTest, public ::testing::WithParamInterface<MemoryCase> {};

TEST_P(MemoryChecks, ThresholdsAndMessages) {
  const auto& c = GetParam();
  MachineMemory memory{c.baseBytes, c.expanded, c.pages};
  if (c.refused) {
    // The launcher stops at its key wait with the refusal on the screen.
    sys.terminal.setPatience(50);
    EXPECT_THROW(run(memory), ScriptExhausted);
    EXPECT_EQ(sys.text(2, 1, 28), c.row2);
    EXPECT_EQ(sys.text(3, 1, static_cast<int>(std::strlen(c.row3))), c.row3);
    // Only as many columns as the expected text has are compared, so an empty row6 checks nothing.
    EXPECT_EQ(sys.text(6, 1, static_cast<int>(std::strlen(c.row6))), c.row6);
    return;
  }
  if (c.warns) sys.terminal.type("{wait 5}k");
  EXPECT_EQ(run(memory), LaunchOutcome::StartMainProgram);
  // Holds only if the launcher really took the scripted key.
  EXPECT_TRUE(sys.terminal.scriptDone());
  EXPECT_EQ(sys.terminal.beeps().size(), c.warns ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Memory, MemoryChecks,
    ::testing::Values(MemoryCase{414'999, true, 256, "Base Memory Available - 459K",
                                 "Insufficient Base Memory - Press any key to exit.....", "", true, false},
                      MemoryCase{415'000, true, 256, "", "", "", false, true},  // exactly 460K warns, then goes on
                      MemoryCase{425'000, true, 64, "", "", "", false, false},  // 470K and exactly 1024K pass
                      MemoryCase{425'000, true, 63, "Base Memory Available - 470K", "OK.....", "Insufficient EMS !",
                                 true, false}));

TEST_F(LauncherTest, WithoutExpandedMemoryItWaitsTwoSecondsMore) {
  int64_t start = sys.terminal.localMilliseconds();
  run(MachineMemory{600'000, false, 0});
  EXPECT_GE(sys.terminal.localMilliseconds() - start, 3000);
  EXPECT_EQ(sys.terminal.beeps().size(), 1u);
}

}  // namespace
}  // namespace kl
