// Small reads and writes in place go through a mapping of the file once it has been used
// a few times; to everyone else the file is exactly what write calls would have made it.
#include "platform/file_mapping.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <random>

#include "platform/posix_file_system.h"
#include "platform/run_time_error.h"
#include "tests/support/temp_directory.h"

namespace kl {
namespace {

class FileMappingTest : public ::testing::Test {
 protected:
  testing::TempDirectory dir;
  PosixFileSystem fs{dir.path(), {}};
};

// Writes in place and past the end, reads of what was written, through one file; another
// descriptor and the bytes on disk see every write as soon as it returns.
TEST_F(FileMappingTest, EveryWriteIsSeenAtOnceByOtherReaders) {
  fs.writeWholeFile("NODES.1", std::string(5000, 'a'));
  auto file = fs.open("NODES.1", OpenMode::ReadWrite);
  auto other = fs.open("NODES.1", OpenMode::Read);
  std::string model(5000, 'a');
  std::mt19937 random(7);
  for (int i = 0; i < 2000; ++i) {
    SCOPED_TRACE("write " + std::to_string(i));
    bool grow = random() % 10 == 0;
    size_t length = 1 + random() % 600;
    size_t at = grow ? model.size() : random() % (model.size() - length);
    std::string bytes(length, static_cast<char>('b' + i % 20));
    file->writeAt(at, bytes);
    model.resize(std::max(model.size(), at + length), '\0');
    model.replace(at, length, bytes);
    size_t probe = random() % (model.size() - 100);
    ASSERT_EQ(file->readAt(probe, 100), model.substr(probe, 100));
    ASSERT_EQ(other->readAt(at, length), bytes);
  }
  EXPECT_EQ(file->size(), model.size());
  EXPECT_EQ(dir.read("NODES.1"), model);
}

TEST_F(FileMappingTest, AFileCutShortUnderItsMappingGivesADeviceError) {
  fs.writeWholeFile("NODES.1", std::string(100000, 'a'));
  auto file = fs.open("NODES.1", OpenMode::ReadWrite);
  for (int i = 0; i < 20; ++i) file->writeAt(90000 + 10 * uint64_t(i), "0123456789");
  // Another program empties the file.
  ASSERT_EQ(::truncate(dir.file("NODES.1").c_str(), 10), 0);
  try {
    file->writeAt(90000, "lost");
    ADD_FAILURE() << "a write where the file no longer is went through";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.code(), kDeviceIoError);
  }
  // The file goes on with plain calls.
  file->writeAt(0, "kept");
  EXPECT_EQ(file->readAt(0, 4), "kept");
  EXPECT_EQ(dir.read("NODES.1"), "kepta" + std::string(5, 'a'));
}

}  // namespace
}  // namespace kl
