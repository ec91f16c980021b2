/*
 * Checks the listing that fileNameLines builds from a directory file of fixed-size entries: a
 * heading between two rules, a numbered line per entry and a closing rule. The expected file names
 * are cut from the bytes toBytes() produced, so their padding follows the entry format.
 */
#include "main/admin/file_name_lines.h"

#include <gtest/gtest.h>

#include "main/storage/directory_files.h"
#include "platform/bytes.h"
#include "tests/support/headless_system.h"

namespace kl {
namespace {

const std::string kRule(77, '\xCD');

TEST(FileNameLines, NumberEveryEntryAndCloseWithARule) {
  testing::HeadlessSystem s;
  std::string directory;
  for (int k = 1; k <= 10; ++k)
    directory += FormDirectoryEntry{"Form " + std::to_string(k), "Second", "FORM" + std::to_string(k)}.toBytes();
  s.dir.write("BASE.DIR", directory);
  std::vector<std::string> lines = fileNameLines(s.files, "BASE.DIR", ListedDirectory::Forms, "heading");

  // Three heading lines, ten entries and the closing rule: 3 + 10 + 1.
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[0], kRule);
  EXPECT_EQ(lines[1], "heading");
  EXPECT_EQ(lines[2], kRule);
  EXPECT_EQ(lines[3], std::string(18, ' ') + " 1" + std::string(6, ' ') + padText("Form 1", 20) + "    " +
                          directory.substr(40, 12));
  // A second digit takes one of the spaces after the number, so the title still starts at column
  // 26 (18 + 3 + 5, as 18 + 2 + 6 above).
  EXPECT_EQ(lines[12].substr(0, 26), std::string(18, ' ') + " 10" + std::string(5, ' '));
  // Entry 10 starts at byte 9 * 52 = 468; its file name is the 12 bytes from 508.
  EXPECT_EQ(lines[12].substr(26), padText("Form 10", 20) + "    " + directory.substr(9 * 52 + 40, 12));
  EXPECT_EQ(lines[13], kRule);
}

TEST(FileNameLines, ProceduresTakeTheirNamesFromByteTwenty) {
  testing::HeadlessSystem s;
  std::string entry = ProcedureDirectoryEntry{"Customer list", "CUSTLIST"}.toBytes();
  // The seven extra bytes are too few for an entry, so they must add no line.
  s.dir.write("PROC.DIR", entry + "partial");
  std::vector<std::string> lines = fileNameLines(s.files, "PROC.DIR", ListedDirectory::Procedures, "h");
  ASSERT_EQ(lines.size(), 5u) << "a trailing partial entry is not listed";
  EXPECT_EQ(lines[3].substr(26), entry.substr(0, 20) + "    " + entry.substr(20, 12));
}

TEST(FileNameLines, AMissingOrEmptyDirectoryListsNothing) {
  testing::HeadlessSystem s;
  // BASE.DIR has not been written yet: the missing case, where even the heading and rules are left
  // out.
  EXPECT_TRUE(fileNameLines(s.files, "BASE.DIR", ListedDirectory::Forms, "h").empty());
  s.dir.write("BASE.DIR", "");
  EXPECT_TRUE(fileNameLines(s.files, "BASE.DIR", ListedDirectory::Forms, "h").empty());
}

}  // namespace
}  // namespace kl
