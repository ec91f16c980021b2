/*
 * Covers two screen operations on the directory files: refusing a title that is already listed,
 * and rebuilding the lists from the files actually present. The rebuild takes its file patterns
 * and caption from a block of KL.MSG, so a test writes that file first, then the data files, and
 * then calls rebuildDirectories. Results are checked in the new list files, in the data files that
 * were deleted, and on the screen.
 */
#include <gtest/gtest.h>

#include "main/console/message_file.h"
#include "main/shell/duplicate_title.h"
#include "main/shell/rebuild_directories.h"
#include "main/shell/screen_storage_report.h"
#include "main/storage/directory_files.h"
#include "main/storage/form_storage.h"
#include "main/storage/storage_messages.h"
#include "platform/bytes.h"
#include "tests/storage/storage_fixtures.h"
#include "tests/support/headless_system.h"

namespace kl {
namespace {

using testing::Bytes;

TEST(DuplicateTitleScreen, ADuplicateIsShownOnRow25ForThreeSeconds) {
  testing::HeadlessSystem sys;
  sys.dir.write("PROC.DIR", ProcedureDirectoryEntry{"Monthly Report", "MONTHLY"}.toBytes() +
                                ProcedureDirectoryEntry{"Weekly", "WEEKLY"}.toBytes());
  sys.console().writeAt(25, 1, "help line", 7);

  // The beginning of a listed title is not a duplicate. The call below matches the whole title in
  // different case.
  EXPECT_FALSE(isDuplicateTitle(sys.state, "PROC.DIR", "Monthly", 32));
  EXPECT_TRUE(sys.terminal.beeps().empty());

  int64_t start = sys.console().milliseconds();
  EXPECT_TRUE(isDuplicateTitle(sys.state, "PROC.DIR", "MONTHLY REPORT", 32));
  EXPECT_EQ(sys.terminal.beeps().size(), 1u);
  EXPECT_GE(sys.console().milliseconds() - start, 3000);
  EXPECT_EQ(sys.text(25, 1, 9), "help line");  // row 25 is put back
}

class RebuildScreenTest : public ::testing::Test {
 protected:
  void writeMessages(std::string_view definitionPattern) {
    std::vector<std::string> texts(kRebuildLines);
    // The line constants count from 1 and the vector from 0, hence the subtraction. Lines not set
    // here stay empty.
    texts[kRebuildCaptionLine - 1] = "Rebuilding Directories";
    texts[kDefinitionPatternLine - 1] = definitionPattern;
    texts[kProcedurePatternLine - 1] = "*.PRO";
    texts[kChoiceListPatternLine - 1] = "*.CHO";
    texts[kFormSecondTextLine - 1] = "Form";
    sys.dir.write("KL.MSG", testing::messageFileBytes({{kRebuildDirectoriesBlock, texts}}));
  }
  void writeDefinition(std::string_view name, std::string_view title) {
    testing::DefinitionSpec spec;
    spec.title = title;
    sys.dir.write(name, spec.bytes());
  }
  void writeProcedure(std::string_view name, std::string_view title) {
    // A procedure file carries its title in a field of 20 after the program text.
    sys.dir.write(name, Bytes().line("PRINT 1").text(title, 20).str());
  }

  testing::HeadlessSystem sys;
  ScreenStorageReport report{sys.state};
  FormStorage storage{sys.files, report};
};

TEST_F(RebuildScreenTest, ListsEveryValidFileSortedByTitle) {
  writeMessages("*.DEF");
  writeDefinition("ORDERS.DEF", "orders");
  writeDefinition("CUSTOMER.DEF", "Customers");
  // 31 bytes is one too few for a definition, so this file is deleted during the rebuild. The next
  // one, 20 + 12 = 32 bytes, is just long enough to be listed.
  sys.dir.write("SHORT.DEF", std::string(31, 'x'));
  sys.dir.write("EXACT.DEF", padText("Exactly 32", 20) + std::string(12, 'x'));  // the title fills it
  writeProcedure("MONTHLY.PRO", "Monthly Report");
  writeProcedure("DAILY.PRO", "Daily");
  sys.dir.write("BAD.PRO", "too short");
  // The longest choice sets the list's width, up to a limit: 40 characters are recorded as 30,
  // while "Leeds" gives 5.
  sys.dir.write("SIZES.CHO", testing::choiceListBytes({std::string(40, 'L'), "M"}, "Sizes"));
  sys.dir.write("TOWNS.CHO", testing::choiceListBytes({"Leeds", "York"}, "Towns"));
  // An entry with no definition file behind it. The rebuilt list must not carry it over.
  sys.dir.write("BASE.DIR", FormDirectoryEntry{"Gone", "Form", "GONE"}.toBytes());

  rebuildDirectories(sys.state, storage);

  std::string base = sys.dir.read("BASE.DIR");
  auto form = [](const char* title, const char* base) { return FormDirectoryEntry{title, "Form", base}.toBytes(); };
  EXPECT_EQ(base, form("Customers", "CUSTOMER") + form("Exactly 32", "EXACT") + form("orders", "ORDERS"));
  EXPECT_FALSE(sys.dir.exists("SHORT.DEF"));
  EXPECT_FALSE(sys.dir.exists("BAD.PRO"));
  auto procedure = [](const char* title, const char* base) { return ProcedureDirectoryEntry{title, base}.toBytes(); };
  EXPECT_EQ(sys.dir.read("PROC.DIR"), procedure("Daily", "DAILY") + procedure("Monthly Report", "MONTHLY"));
  auto choices = readChoiceDirectory(sys.files);
  ASSERT_EQ(choices.size(), 2u);
  EXPECT_EQ(choices[0].title, "Sizes");
  EXPECT_EQ(choices[0].fileName, "SIZES.CHO");
  EXPECT_EQ(choices[0].width, 30);
  EXPECT_EQ(choices[1].width, 5);
  // Two entries of 34 bytes each.
  EXPECT_EQ(sys.dir.read("CHOICES.DIR").size(), 68u);

  EXPECT_NE(sys.row(10).find("Rebuilding Directories"), std::string::npos) << sys.dump();
  EXPECT_NE(sys.row(12).find("Towns"), std::string::npos);  // the last title shown
  EXPECT_EQ(sys.state.directoryPositions["BASE.DIR"], 3);   // "orders" was found last
  // The safety copy of the form directory must be gone once the rebuild has succeeded.
  EXPECT_FALSE(sys.dir.exists(std::string(kFormDirectorySafetyCopy)));
}

TEST_F(RebuildScreenTest, AnEmptyDirectoryLeavesNoListAndAWildPatternIsRefused) {
  writeMessages("*.*");
  sys.dir.write("BASE.DIR", FormDirectoryEntry{"Kept", "Form", "KEPT"}.toBytes());
  // At 5 bytes this file is below the 32 a definition needs. If "*.*" were accepted, the rebuild
  // would treat it as a bad definition and delete it, along with other files that are not forms.
  sys.dir.write("NOTES.TXT", "short");
  rebuildDirectories(sys.state, storage);
  EXPECT_EQ(readFormDirectory(sys.files).size(), 1u);  // not rebuilt from "*.*"
  EXPECT_TRUE(sys.dir.exists("NOTES.TXT"));
  // No file matches the procedure or choice list patterns, and no empty list file is created for
  // them.
  EXPECT_FALSE(sys.dir.exists("PROC.DIR"));
  EXPECT_FALSE(sys.dir.exists("CHOICES.DIR"));
}

}  // namespace
}  // namespace kl
