/*
 * Exercises the claiming of terminal numbers through lock files in a temporary directory. The
 * FileLock that claimTerminal returns is the claim itself: the number is free again once it is
 * destroyed, and a null result means that another holder has it. Since a file outlives its lock,
 * runningTerminals has to go by the lock and not by the file's presence.
 */
#include "main/shell/terminal_lock.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/posix_file_system.h"
#include "tests/support/temp_directory.h"

namespace kl {
namespace {

class TerminalLockTest : public ::testing::Test {
 protected:
  testing::TempDirectory dir;
  PosixFileSystem files{dir.path(), {}};
};

TEST_F(TerminalLockTest, ANumberIsHeldByOneProgramAtATime) {
  std::unique_ptr<FileLock> first = claimTerminal(files, 3);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(dir.exists("KL.T3"));
  EXPECT_EQ(claimTerminal(files, 3), nullptr);
  EXPECT_NE(claimTerminal(files, 4), nullptr) << "another number is free";
  first.reset();
  EXPECT_NE(claimTerminal(files, 3), nullptr) << "free again when its holder ends";
  EXPECT_TRUE(dir.exists("KL.T3")) << "the file stays for the next holder";
}

TEST_F(TerminalLockTest, RunningTerminalsAreTheHeldOnes) {
  // Claimed out of order so that the list below proves numeric sorting; sorted as text, 12 would
  // come before 2.
  std::unique_ptr<FileLock> twelve = claimTerminal(files, 12);
  std::unique_ptr<FileLock> two = claimTerminal(files, 2);
  std::unique_ptr<FileLock> ninetyNine = claimTerminal(files, 99);
  claimTerminal(files, 5);  // a terminal that has ended: its file stays, unheld
  // Files that only look like lock files are no terminals.
  for (const char* name : {"KL.T0", "KL.T100", "KL.T02", "KL.TX", "KL.T"}) dir.write(name, "");
  // The name is a valid one, but a directory cannot be a terminal's lock file.
  std::filesystem::create_directory(dir.file("KL.T7"));
  EXPECT_EQ(runningTerminals(files), (std::vector<int>{2, 12, 99}));
  ninetyNine.reset();
  EXPECT_EQ(runningTerminals(files), (std::vector<int>{2, 12}));
}

TEST_F(TerminalLockTest, LockFilesOfAnyLetterCaseCountOnce) {
  dir.write("kl.t8", "");
  // A second file KL.T8 beside kl.t8 would let two programs hold number 8 at once.
  std::unique_ptr<FileLock> eight = claimTerminal(files, 8);
  ASSERT_NE(eight, nullptr);
  EXPECT_FALSE(dir.exists("KL.T8")) << "the existing file is used";
  EXPECT_EQ(runningTerminals(files), std::vector<int>{8});
}

}  // namespace
}  // namespace kl
