/*
 * Writes small directory files and checks how entries are inserted, read back and looked up, and
 * then how groups of files are copied. Inserts go through insertDirectoryEntry and are judged both
 * by the position it returns and by reading the file again. The copy tests share the same
 * temporary directory fixture.
 */
#include "main/storage/directory_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "main/storage/copy_files.h"
#include "main/storage/directory_insert.h"
#include "platform/bytes.h"
#include "platform/posix_file_system.h"
#include "tests/support/temp_directory.h"

namespace kl {
namespace {

// Yields one 52-byte record of BASE.DIR, ready to be inserted or joined to others as a whole file.
std::string formEntry(std::string_view title, std::string_view base) {
  return FormDirectoryEntry{std::string(title), "Form", std::string(base)}.toBytes();
}

std::vector<std::string> titles(const std::vector<FormDirectoryEntry>& entries) {
  std::vector<std::string> t;
  for (const auto& e : entries) t.push_back(e.title + "/" + e.fileName);
  return t;
}

class DirectoryFilesTest : public ::testing::Test {
 protected:
  // Returns the position the entry took, counted from 1: "Mango" between "apple" and "Zebra" gives
  // 2.
  int insertForm(std::string_view title, std::string_view base) {
    return insertDirectoryEntry(files, "BASE.DIR", 52, 20, 0, formEntry(title, base));
  }

  testing::TempDirectory dir;
  PosixFileSystem files{dir.path(), {}};
};

TEST_F(DirectoryFilesTest, InsertsKeepTitlesSortedWithoutRegardToCase) {
  EXPECT_EQ(insertForm("Zebra", "ZEBRA"), 1);
  EXPECT_EQ(insertForm("apple", "APPLE"), 1);
  EXPECT_EQ(insertForm("Mango", "MANGO"), 2);
  EXPECT_EQ(titles(readFormDirectory(files)), (std::vector<std::string>{"apple/APPLE", "Mango/MANGO", "Zebra/ZEBRA"}));
  EXPECT_EQ(dir.read("BASE.DIR").size(), 3u * 52);
  // The safety copy exists only while an insert runs; a finished one must leave none behind.
  EXPECT_FALSE(files.exists(kFormDirectorySafetyCopy));

  // An equal title goes after the entry already there.
  EXPECT_EQ(insertForm("MANGO", "MANGO2"), 3);
  EXPECT_EQ(titles(readFormDirectory(files))[2], "MANGO/MANGO2");
}

TEST_F(DirectoryFilesTest, ManyInsertsMoveBlocksWithoutLosingEntries) {
  std::vector<std::string> names;
  // P1000 to P1699 all have the same length, so text order equals number order and names is
  // already the expected result.
  for (int i = 0; i < 700; ++i) names.push_back("P" + std::to_string(1000 + i));
  std::vector<std::string> shuffled = names;
  // The fixed seed repeats the same insert order on each run, so a failure can be reproduced.
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
  for (const std::string& name : shuffled)
    insertDirectoryEntry(files, "PROC.DIR", 32, 20, 0, ProcedureDirectoryEntry{name, name}.toBytes());

  auto entries = readProcedureDirectory(files);  // 22,400 bytes: more than two blocks
  ASSERT_EQ(entries.size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(entries[i].title, names[i]);
    EXPECT_EQ(entries[i].fileName, names[i]);
  }
}

TEST_F(DirectoryFilesTest, APartialTrailingRecordIsIgnoredAndOverwritten) {
  // Two records and ten more bytes make 114. The insert must count two entries and write over the
  // tail, which gives 156 bytes and not 166.
  dir.write("BASE.DIR", formEntry("Apple", "A") + formEntry("Pear", "P") + "ten bytes!");
  EXPECT_EQ(readFormDirectory(files).size(), 2u);
  EXPECT_EQ(insertForm("Orange", "O"), 2);
  EXPECT_EQ(dir.read("BASE.DIR").size(), 3u * 52);
  EXPECT_EQ(titles(readFormDirectory(files)), (std::vector<std::string>{"Apple/A", "Orange/O", "Pear/P"}));
}

TEST_F(DirectoryFilesTest, TitleLookUpsIgnoreCaseAndBlanks) {
  dir.write("BASE.DIR", formEntry("Customers", "CUSTOMER") + formEntry("Orders", "ORDERS"));
  dir.write("PROC.DIR", ProcedureDirectoryEntry{"Monthly Report", "MONTHLY"}.toBytes());
  dir.write("CHOICES.DIR", ChoiceDirectoryEntry{"Sizes", "SIZES.CHO", 6}.toBytes());
  EXPECT_EQ(findForm(files, "  customers ")->fileName, "CUSTOMER");
  EXPECT_EQ(findForm(files, "ORDERS")->fileName, "ORDERS");
  // Only a whole title matches; the beginning of one finds nothing.
  EXPECT_FALSE(findForm(files, "Custom"));
  EXPECT_EQ(findProcedure(files, "monthly report")->fileName, "MONTHLY");
  auto sizes = findChoiceList(files, "SIZES");
  ASSERT_TRUE(sizes);
  EXPECT_EQ(sizes->fileName, "SIZES.CHO");
  EXPECT_EQ(sizes->width, 6);
  files.remove("PROC.DIR");
  EXPECT_FALSE(findProcedure(files, "Monthly Report"));
}

TEST_F(DirectoryFilesTest, SafetyCopiesBelongToFormAndChoiceDirectories) {
  // The full stop ends the hexadecimal escape, so \xFF stays a single character. A folder in front
  // is kept, so the copy lies beside its directory file.
  EXPECT_EQ(safetyCopyName("BASE.DIR"), std::string("BASEDIR\xFF.TMP"));
  EXPECT_EQ(safetyCopyName("choices.dir"), std::string("CHOICES\xFF.TMP"));
  EXPECT_EQ(safetyCopyName("DATA\\BASE.DIR"), std::string("DATA\\BASEDIR\xFF.TMP"));
  EXPECT_FALSE(safetyCopyName("PROC.DIR"));
}

class CopyFilesTest : public DirectoryFilesTest {};

TEST_F(CopyFilesTest, RenamingModeGivesEachCopyTheNewBase) {
  std::string big(25000, 'd');
  // A running alphabet in place of one repeated letter, so that bytes copied to a wrong place can
  // show up in the comparison.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 26);
  dir.write("OLDFORM.DEF", "definition");
  dir.write("OLDFORM.DAT", big);
  dir.write("OTHER.DEF", "other");
  // The target holds 30000 bytes and the source 25000, so a copy that did not shorten the target
  // would leave 5000 old bytes at its end.
  dir.write("NEWFORM.DAT", std::string(30000, 'x'));  // an older, longer copy

  EXPECT_EQ(copyFiles(files, "OLDFORM.*", "NEWFORM.*"), 2);
  EXPECT_EQ(dir.read("NEWFORM.DEF"), "definition");
  EXPECT_EQ(dir.read("NEWFORM.DAT"), big);
  EXPECT_FALSE(dir.exists("NEWFORM.OTHER"));
  EXPECT_EQ(dir.read("OLDFORM.DAT"), big);
}

TEST_F(CopyFilesTest, PlainCopiesFoldersAndNoMatch) {
  files.makeDirectory("SUB");
  dir.write("SUB/NOTE.TXT", "note");
  EXPECT_EQ(copyFiles(files, "SUB\\NOTE.TXT", "COPY.TXT"), 1);
  EXPECT_EQ(dir.read("COPY.TXT"), "note");
  // The star takes the extension of the source without its dot, so NOTE.TXT becomes "SUB" + "TXT".
  EXPECT_EQ(copyFiles(files, "SUB\\*.TXT", "SUB*"), 1);
  EXPECT_EQ(dir.read("SUBTXT"), "note");
  EXPECT_EQ(copyFiles(files, "NOTHING.*", "X.*"), 0);

  // A file copied onto itself keeps its contents.
  EXPECT_EQ(copyFiles(files, "COPY.TXT", "copy.txt"), 0);
  EXPECT_EQ(dir.read("COPY.TXT"), "note");
}

}  // namespace
}  // namespace kl
