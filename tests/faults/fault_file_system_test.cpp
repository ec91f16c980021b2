/*
 * Checks the wrapper that makes a real disk fail on purpose, by placing a fault at a counted call
 * and then looking at what reached the disk. Creating a file and each write count as one change,
 * and reads have a count of their own. A failed change is a single error that the caller can carry
 * on from, while a crash also refuses whatever changes follow.
 */
#include "tests/support/fault_file_system.h"

#include <gtest/gtest.h>

#include "platform/posix_file_system.h"
#include "platform/run_time_error.h"
#include "tests/support/temp_directory.h"

namespace kl {
namespace {

using testing::FaultFileSystem;
using testing::SimulatedCrash;

class FaultFileSystemTest : public ::testing::Test {
 protected:
  testing::TempDirectory dir;
  // The order of the members matters: disk needs the path of dir, and fs wraps disk.
  PosixFileSystem disk{dir.path(), {}};
  FaultFileSystem fs{disk};
};

TEST_F(FaultFileSystemTest, TheNthChangeFailsWithTheGivenError) {
  fs.failChange(3);
  auto f = fs.open("A.DAT", OpenMode::Create);  // change 1
  f->writeAt(0, "one");                         // change 2
  try {
    f->writeAt(3, "two");
    FAIL() << "the third change should fail";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.code(), kDiskFull);
  }
  // Writing at offset 3 again shows that the failed write left nothing behind and that the file is
  // still usable.
  f->writeAt(3, "three");  // only the nth fails
  EXPECT_EQ(dir.read("A.DAT"), "onethree");
}

TEST_F(FaultFileSystemTest, ACrashStopsEveryLaterChange) {
  fs.crashAfter(2);
  auto f = fs.open("A.DAT", OpenMode::Create);
  f->writeAt(0, "kept");
  EXPECT_THROW(f->writeAt(4, "lost"), SimulatedCrash);
  EXPECT_THROW(fs.rename("A.DAT", "B.DAT"), SimulatedCrash);
  EXPECT_TRUE(fs.crashed());
  // What a fresh start finds on the disk.
  PosixFileSystem after(dir.path(), {});
  EXPECT_EQ(after.readWholeFile("A.DAT"), "kept");
  EXPECT_FALSE(after.exists("B.DAT"));
}

TEST_F(FaultFileSystemTest, ReadsAndReadOnlyFilesFail) {
  dir.write("R.DAT", "data");
  fs.makeReadOnly("R.DAT");
  EXPECT_EQ(fs.open("R.DAT", OpenMode::Read)->readAt(0, 4), "data");
  EXPECT_THROW(fs.open("R.DAT", OpenMode::ReadWrite), RunTimeError);
  EXPECT_THROW(fs.remove("R.DAT"), RunTimeError);
  // The count already includes the read above, so the fault is set relative to it: the next read
  // passes and the one after fails.
  fs.failRead(fs.reads() + 2);
  auto f = fs.open("R.DAT", OpenMode::Read);
  f->readAt(0, 1);
  try {
    f->readAt(0, 1);
    FAIL();
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.code(), kDeviceIoError);
  }
}

}  // namespace
}  // namespace kl
