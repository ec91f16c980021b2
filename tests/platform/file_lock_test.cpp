/*
 * Checks the rules of FileLock between processes and between two lock objects in one process, on
 * real files in a temporary folder. The rival is usually a LockingProcess, a forked child that
 * asks for a lock and reports the answer through a pipe. The test then asks for its own lock
 * through PosixFileSystem::openLock and compares the outcome. A lock belongs to the object that
 * took it, so it ends with that object or with its process.
 */
#include "platform/file_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/posix_file_lock.h"
#include "platform/posix_file_system.h"
#include "tests/support/temp_directory.h"

namespace kl {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

class FileLockTest : public ::testing::Test {
 protected:
  // Must stay ahead of files, which takes its path from it: members are initialised in the order
  // of their declaration.
  testing::TempDirectory dir;
  PosixFileSystem files{dir.path(), {}};
};

// Another program holding a lock: a child process that takes it, says so through a pipe,
// and then keeps it until it is killed or its time is up.
class LockingProcess {
 public:
  // Returns only after the child has answered, so a granted lock is already in place when the test
  // goes on. The default time merely bounds the child's life; normally the destructor ends it
  // sooner.
  LockingProcess(const std::string& path, LockKind kind, LockRange range, milliseconds holdFor = milliseconds(60000)) {
    int ready[2];
    if (::pipe(ready) != 0) throw std::runtime_error("pipe");
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      std::unique_ptr<FileLock> lock = openPosixFileLock(path);
      // tryLock does not wait, so a refusal is reported too and the parent is not left hanging.
      char granted = lock->tryLock(kind, range) ? 'y' : 'n';
      // _exit skips exit handlers and the destructors of the fixture, of which the child holds a
      // copy. Returning instead would let the child run the rest of the test as well.
      if (::write(ready[1], &granted, 1) != 1) ::_exit(2);
      std::this_thread::sleep_for(holdFor);
      ::_exit(0);
    }
    ::close(ready[1]);
    char granted = 0;
    // The parent has closed its own writing end above, so a child that dies without answering
    // gives an end of file here instead of an endless wait. That counts as not granted.
    if (::read(ready[0], &granted, 1) != 1) granted = 0;
    ::close(ready[0]);
    granted_ = granted == 'y';
  }
  ~LockingProcess() { kill(); }
  bool granted() const { return granted_; }
  // As a crash would end it: no destructor, no unlock.
  void kill() {
    // Covers a second call, such as the destructor after an explicit kill(), and a failed fork:
    // with a pid of -1, ::kill would signal every process this user may signal.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    // waitpid has returned by now, so the child's descriptors are closed and its lock is gone.
    // Callers can try for the lock at once, without a delay.
    pid_ = 0;
  }

 private:
  pid_t pid_ = 0;
  bool granted_ = false;
};

TEST_F(FileLockTest, SharedLocksGoTogetherAndAnExclusiveOneStandsAlone) {
  struct Case {
    const char* name;
    LockKind held, wanted;
    bool granted;
  };
  // Both lock holders end with each pass of the loop, so every case starts with an unlocked file.
  for (const Case& c : {Case{"shared after shared", LockKind::Shared, LockKind::Shared, true},
                        Case{"exclusive after shared", LockKind::Shared, LockKind::Exclusive, false},
                        Case{"shared after exclusive", LockKind::Exclusive, LockKind::Shared, false},
                        Case{"exclusive after exclusive", LockKind::Exclusive, LockKind::Exclusive, false}}) {
    LockingProcess other(dir.file("FORM.LCK"), c.held, kWholeFile);
    ASSERT_TRUE(other.granted()) << c.name;
    std::unique_ptr<FileLock> mine = files.openLock("FORM.LCK");
    // heldElsewhere takes nothing; it must foretell the answer of the tryLock that follows.
    EXPECT_EQ(mine->heldElsewhere(c.wanted, kWholeFile), !c.granted) << c.name;
    EXPECT_EQ(mine->tryLock(c.wanted, kWholeFile), c.granted) << c.name;
  }
}

TEST_F(FileLockTest, RangesThatDoNotOverlapAreIndependent) {
  LockingProcess other(dir.file("FORM.LCK"), LockKind::Exclusive, LockRange{10, 5});  // bytes 10..14
  ASSERT_TRUE(other.granted());
  std::unique_ptr<FileLock> mine = files.openLock("FORM.LCK");
  // Bytes 0 to 9 and byte 15 touch the held range on either side without sharing a byte with it,
  // while byte 14 is its last one.
  EXPECT_TRUE(mine->tryLock(LockKind::Exclusive, LockRange{0, 10}));
  EXPECT_TRUE(mine->tryLock(LockKind::Exclusive, LockRange{15, 1}));
  EXPECT_FALSE(mine->tryLock(LockKind::Shared, LockRange{14, 1}));
  EXPECT_FALSE(mine->tryLock(LockKind::Shared, LockRange{12, 0})) << "to the end covers the held bytes";
  EXPECT_TRUE(mine->tryLock(LockKind::Exclusive, LockRange{1'000'000, 0})) << "beyond the file's end";
}

TEST_F(FileLockTest, TwoLockObjectsConflictEvenInOneProgram) {
  std::unique_ptr<FileLock> first = files.openLock("FORM.LCK");
  // The name differs only in case and reaches the same file, so the two objects really compete.
  std::unique_ptr<FileLock> second = files.openLock("form.lck");
  ASSERT_TRUE(first->tryLock(LockKind::Exclusive, kWholeFile));
  EXPECT_TRUE(first->tryLock(LockKind::Exclusive, kWholeFile)) << "its own lock is no conflict";
  EXPECT_FALSE(first->heldElsewhere(LockKind::Exclusive, kWholeFile));
  EXPECT_FALSE(second->tryLock(LockKind::Shared, kWholeFile));
  EXPECT_TRUE(second->heldElsewhere(LockKind::Shared, kWholeFile));
  first.reset();
  EXPECT_TRUE(second->tryLock(LockKind::Shared, kWholeFile)) << "destroying the object dropped its lock";
}

TEST_F(FileLockTest, ALockChangesKindInPlaceAndUnlocksByRange) {
  std::unique_ptr<FileLock> mine = files.openLock("FORM.LCK");
  std::unique_ptr<FileLock> other = files.openLock("FORM.LCK");
  ASSERT_TRUE(mine->tryLock(LockKind::Shared, LockRange{0, 100}));
  EXPECT_TRUE(other->tryLock(LockKind::Shared, LockRange{0, 1}));
  // Needed for the next step: a shared lock left on byte 0 would refuse the exclusive one over
  // bytes 0 to 99.
  other->unlock(LockRange{0, 1});
  ASSERT_TRUE(mine->tryLock(LockKind::Exclusive, LockRange{0, 100}));
  EXPECT_FALSE(other->tryLock(LockKind::Shared, LockRange{50, 1})) << "now exclusive";
  // Splits the held range: bytes 50 to 99 stay locked.
  mine->unlock(LockRange{0, 50});
  EXPECT_TRUE(other->tryLock(LockKind::Exclusive, LockRange{0, 50})) << "the first half is free";
  EXPECT_FALSE(other->tryLock(LockKind::Shared, LockRange{50, 50})) << "the second half is still held";
}

// The reason for description locks: the storage code opens and closes its files per
// operation, and a classic process lock would go with the first close.
TEST_F(FileLockTest, ClosingAnotherOpenOfTheFileKeepsTheLock) {
  std::unique_ptr<FileLock> mine = files.openLock("CUSTOMER.DAT");
  ASSERT_TRUE(mine->tryLock(LockKind::Exclusive, LockRange{0, 8}));
  files.writeWholeFile("CUSTOMER.DAT", "records!");
  EXPECT_EQ(files.readWholeFile("CUSTOMER.DAT"), "records!") << "locks say nothing about the bytes";
  // A refusal shows that the lock outlived the write and the read above.
  LockingProcess other(dir.file("CUSTOMER.DAT"), LockKind::Shared, LockRange{0, 8});
  EXPECT_FALSE(other.granted());
}

TEST_F(FileLockTest, TheLockDiesWithAKilledProcess) {
  LockingProcess other(dir.file("KL.T1"), LockKind::Exclusive, kWholeFile);
  ASSERT_TRUE(other.granted());
  std::unique_ptr<FileLock> mine = files.openLock("KL.T1");
  EXPECT_FALSE(mine->tryLock(LockKind::Exclusive, kWholeFile));
  other.kill();
  EXPECT_TRUE(mine->tryLock(LockKind::Exclusive, kWholeFile));
}

// A command the program runs, or the launcher a reset starts in its place, must not carry
// the lock on after this program has let it go.
TEST_F(FileLockTest, AProgramStartedMeanwhileDoesNotInheritTheLock) {
  std::unique_ptr<FileLock> mine = files.openLock("KL.T1");
  ASSERT_TRUE(mine->tryLock(LockKind::Exclusive, kWholeFile));
  // The child gets copies of the open descriptors, and a lock on an open file description lasts
  // until the last copy is closed. The descriptor therefore has to close at exec, or the sleeping
  // child would still hold the lock after mine is reset.
  pid_t child = ::fork();
  if (child == 0) {
    ::execl("/bin/sleep", "sleep", "5", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  std::this_thread::sleep_for(milliseconds(100));  // the child has replaced itself by now
  mine.reset();
  std::unique_ptr<FileLock> next = files.openLock("KL.T1");
  EXPECT_TRUE(next->tryLock(LockKind::Exclusive, kWholeFile));
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
}

TEST_F(FileLockTest, AWaitIsBoundedAndEndsWhenTheHolderLetsGo) {
  {
    // Lives in a block of its own so that it is killed before the second holder asks for the same
    // lock.
    LockingProcess other(dir.file("FORM.LCK"), LockKind::Exclusive, kWholeFile);
    std::unique_ptr<FileLock> mine = files.openLock("FORM.LCK");
    Clock::time_point start = Clock::now();
    EXPECT_FALSE(mine->lock(LockKind::Shared, kWholeFile, milliseconds(150)));
    milliseconds waited = std::chrono::duration_cast<milliseconds>(Clock::now() - start);
    EXPECT_GE(waited.count(), 150);
    EXPECT_LT(waited.count(), 1500);
    EXPECT_FALSE(mine->lock(LockKind::Shared, kWholeFile, milliseconds(0))) << "a wait of 0 tries once";
  }
  // This child ends by itself after 200 ms, which frees the lock well within the 10 seconds
  // allowed below.
  LockingProcess other(dir.file("FORM.LCK"), LockKind::Exclusive, kWholeFile, milliseconds(200));
  ASSERT_TRUE(other.granted());
  std::unique_ptr<FileLock> mine = files.openLock("FORM.LCK");
  EXPECT_TRUE(mine->lock(LockKind::Exclusive, kWholeFile, milliseconds(10000)));
}

}  // namespace
}  // namespace kl
