/*
 * Checks how PosixFileSystem serves DOS names from a host folder and reports failures as DOS-style
 * run-time errors. In most tests dir handles the host's names directly while fs looks at the same
 * folder through DOS names, so comparing the two shows the mapping. Failures arrive as
 * RunTimeError, and errorOf turns them into plain numbers to compare.
 */
#include "platform/posix_file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/run_time_error.h"
#include "tests/support/temp_directory.h"

namespace kl {
namespace {

// Gives 0 when f throws nothing, so a call that wrongly succeeds fails the comparison. Exceptions
// of other types pass through to googletest.
int errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const RunTimeError& e) {
    return e.code();
  }
  return 0;
}

class FileSystemTest : public ::testing::Test {
 protected:
  testing::TempDirectory dir;
  PosixFileSystem fs{dir.path(), {}};
};

TEST_F(FileSystemTest, ExistingFilesAreFoundWhateverTheirCase) {
  dir.write("Customer.Def", "abc");
  EXPECT_EQ(fs.readWholeFile("CUSTOMER.DEF"), "abc");
  EXPECT_EQ(fs.readWholeFile("customer.def"), "abc");
  // The host path carries the spelling found on disk, not the one asked for.
  EXPECT_EQ(fs.hostPath("CUSTOMER.DEF"), dir.file("Customer.Def"));
}

TEST_F(FileSystemTest, NewFilesGetUpperCaseNames) {
  fs.writeWholeFile("orders.dat", "x");
  EXPECT_TRUE(dir.exists("ORDERS.DAT"));
  EXPECT_FALSE(dir.exists("orders.dat"));
}

TEST_F(FileSystemTest, BackslashesAndSubfoldersResolve) {
  // Case is ignored in every part of the path, folders included.
  std::filesystem::create_directory(dir.file("Data"));
  dir.write("Data/x.txt", "1");
  EXPECT_EQ(fs.readWholeFile("DATA\\X.TXT"), "1");
}

TEST_F(FileSystemTest, DriveLettersMapToTheirFolders) {
  testing::TempDirectory drive;
  drive.write("BACKUP.HDR", "h");
  PosixFileSystem mapped(dir.path(), DriveMap{{'A', drive.path()}});
  EXPECT_EQ(mapped.readWholeFile("A:\\BACKUP.HDR"), "h");
  // A small drive letter and a missing backslash after the colon still lead to the same file.
  EXPECT_EQ(mapped.readWholeFile("a:backup.hdr"), "h");
  EXPECT_EQ(errorOf([&] { mapped.readWholeFile("B:\\X"); }), kDeviceUnavailable);
  mapped.changeDirectory("A:\\");
  EXPECT_EQ(mapped.currentDrive(), 'A');
}

TEST_F(FileSystemTest, NamesMayHoldByte255) {
  // Byte 0xFF never occurs in valid UTF-8 and is -1 in a signed char, so it is easily lost in a
  // conversion. It must survive writing, finding and renaming unchanged.
  std::string work = std::string("OLD") + '\xFF' + ".DEF";
  fs.writeWholeFile(work, "w");
  auto found = fs.find(std::string("*") + '\xFF' + ".*");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].name, work);
  fs.rename(work, "NEW.DEF");
  EXPECT_EQ(fs.readWholeFile("NEW.DEF"), "w");
}

TEST_F(FileSystemTest, WildcardsFollowDosRules) {
  for (const char* n : {"CUSTOMER.DEF", "orders.def", "CUSTOMER.DAT", "CUSTOMER.12", "CUST1.DAT", "README"})
    dir.write(n, "");
  auto names = [&](const char* pattern) {
    std::vector<std::string> out;
    for (const auto& e : fs.find(pattern)) out.push_back(e.name);
    return out;
  };
  // The file stored as orders.def is listed in capitals.
  EXPECT_EQ(names("*.DEF"), (std::vector<std::string>{"CUSTOMER.DEF", "ORDERS.DEF"}));
  EXPECT_EQ(names("CUST?.DAT"), (std::vector<std::string>{"CUST1.DAT"}));
  // Question marks at the end may match fewer characters but never more: two cover "12" but not
  // "DAT", and a single one does not cover "12".
  EXPECT_EQ(names("CUSTOMER.??"), (std::vector<std::string>{"CUSTOMER.12"}));
  EXPECT_EQ(names("CUSTOMER.?"), (std::vector<std::string>{}));
  // README counts too: "*.*" also matches a name without a dot.
  EXPECT_EQ(names("*.*").size(), 6u);
  EXPECT_TRUE(matchesDosPattern("A?C", "ABC"));
  // In the middle of a pattern a question mark needs a character; only at the end, as in "AB?",
  // may it match nothing.
  EXPECT_FALSE(matchesDosPattern("A?C", "AC"));
  EXPECT_TRUE(matchesDosPattern("AB?", "AB"));
  EXPECT_TRUE(matchesDosPattern("*.D*", "X.DAT"));
}

TEST_F(FileSystemTest, FailuresCarryTheRunTimeErrorNumbers) {
  EXPECT_EQ(errorOf([&] { fs.open("MISSING.DAT", OpenMode::Read); }), kFileNotFound);
  // POSIX gives ENOENT for a missing folder as well as a missing file, so the two have to be told
  // apart separately.
  EXPECT_EQ(errorOf([&] { fs.open("NOFOLDER\\X.DAT", OpenMode::Read); }), kPathNotFound);
  EXPECT_EQ(errorOf([&] { fs.remove("MISSING.DAT"); }), kFileNotFound);
  dir.write("A.DAT", "a");
  dir.write("B.DAT", "b");
  // A plain POSIX rename would silently replace B.DAT.
  EXPECT_EQ(errorOf([&] { fs.rename("A.DAT", "B.DAT"); }), kFileAlreadyExists);
  // On Linux, /dev/full refuses each write with ENOSPC, which gives a full disk without filling
  // one.
  PosixFileSystem full("/dev", {});
  EXPECT_EQ(errorOf([&] { full.open("full", OpenMode::ReadWrite)->writeAt(0, "x"); }), kDiskFull);
  if (::geteuid() != 0) {  // root is never refused
    dir.write("RO.DAT", "r");
    ::chmod(dir.file("RO.DAT").c_str(), 0444);
    EXPECT_EQ(errorOf([&] { fs.open("RO.DAT", OpenMode::ReadWrite); }), kPermissionDenied);
  }
}

// Names read from damaged files: what cannot name a file names none, and opening it
// fails as a bad name or an unavailable drive.
TEST_F(FileSystemTest, ANameThatCannotNameAFileIsNoFile) {
  // The explicit length 7 keeps the zero byte and what follows; without it the string would end
  // after "A". Drive Q is not in the empty drive map.
  for (std::string name : {std::string("A\0B.DEF", 7), std::string("Q:\\X.DEF")}) {
    EXPECT_FALSE(fs.exists(name));
    EXPECT_FALSE(fs.fileSize(name));
  }
  EXPECT_EQ(errorOf([&] { fs.open(std::string("A\0B.DEF", 7), OpenMode::Read); }), kBadFileName);
  EXPECT_EQ(errorOf([&] { fs.open("Q:\\X.DEF", OpenMode::Read); }), kDeviceUnavailable);
}

TEST(ErrorMapping, ErrnoValuesMapToRunTimeErrors) {
  EXPECT_EQ(errorCodeFromErrno(ENOENT), kFileNotFound);
  // The flag set to true turns the same errno into the missing-folder error.
  EXPECT_EQ(errorCodeFromErrno(ENOENT, true), kPathNotFound);
  EXPECT_EQ(errorCodeFromErrno(ENOSPC), kDiskFull);
  EXPECT_EQ(errorCodeFromErrno(EACCES), kPermissionDenied);
  EXPECT_EQ(errorCodeFromErrno(EROFS), kPermissionDenied);
  EXPECT_EQ(errorCodeFromErrno(EMFILE), kTooManyFiles);
  EXPECT_EQ(errorCodeFromErrno(EIO), kDeviceIoError);
  EXPECT_EQ(errorCodeFromErrno(ENOMEM), kOutOfMemory);
}

TEST_F(FileSystemTest, ByteAccessReadsWritesAndKeepsAPosition) {
  auto f = fs.open("X.BIN", OpenMode::ReadWrite);
  // Writing at 4 in an empty file leaves a gap that reads as zero bytes, so the size is 4 + 4.
  f->writeAt(4, "tail");
  EXPECT_EQ(f->size(), 8u);
  EXPECT_EQ(f->readAt(0, 8), std::string("\0\0\0\0tail", 8));
  // Only two bytes are left from 6 on; a read past the end is cut short and is no error.
  EXPECT_EQ(f->readAt(6, 10), "il");
  f->seek(2);
  f->write("AB");
  EXPECT_EQ(f->position(), 4u);
  // Reading goes on from where the write ended, as both share one position.
  EXPECT_EQ(f->read(3), "tai");
  // Create empties a file that already exists.
  auto again = fs.open("X.BIN", OpenMode::Create);
  EXPECT_EQ(again->size(), 0u);
  EXPECT_GT(fs.freeSpace(), 0u);
}

}  // namespace
}  // namespace kl
