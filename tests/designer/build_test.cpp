// What a build does to a target directory that already holds something.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/posix_file_system.h"
#include "platform/run_time_error.h"
#include "tests/designer/design_fixtures.h"
#include "tools/kldesign/application.h"
#include "tools/kldesign/dump_command.h"

namespace kl::design {
namespace {

using testing::SourceTree;

std::string customers(const char* help, bool withRecords) { return testing::smallCustomerForm(help, withRecords); }

// SetUp only writes the sources. Each test runs its own first build, which creates the target
// directory, then changes the sources or the target and builds again.
class BuildTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::addSmallApplication(tree, "app", customers("Name", true)); }
  // The folders are read afresh by every build, so a test changes the application by adding a
  // source under a name that is already there, which replaces it.
  std::vector<std::string> folders() { return {testing::projectFolder("data/system"), tree.folder("app")}; }
  std::string dump(const std::string& name) {
    PosixFileSystem files(target());
    return dumpFile(files, name);
  }
  std::string target() { return dir.path() + "/target"; }

  SourceTree tree;
  testing::TempDirectory dir;
};

TEST_F(BuildTest, AFormWithoutRecordsKeepsTheDataItFinds) {
  testing::buildFolders(folders(), target());
  // The contents do not matter here. What counts is that a file of this name exists before the
  // second build.
  std::filesystem::path image = target() + "/CUSTOMER.PPR";
  { std::ofstream(image) << "a prepared image of the old definition"; }
  auto before = testing::snapshot(target());
  // Only the help text differs and the records section is gone. The record layout stays the same,
  // so the data found can stay as it is.
  tree.add("app", "customer.form", customers("Another help text", false));
  testing::buildFolders(folders(), target());
  auto after = testing::snapshot(target());
  // The number after the dot is the place of the indexed field in the form: ACCOUNT is 1 and NAME
  // is 2.
  for (const char* kept : {"CUSTOMER.DAT", "CUSTOMER.1", "CUSTOMER.2"}) {
    EXPECT_TRUE(after[kept] == before[kept]) << kept << " changed";
  }
  EXPECT_FALSE(after.count("CUSTOMER.PPR")) << "the stale prepared image stayed";
  EXPECT_NE(dump("CUSTOMER.DEF").find("help Another help text"), std::string::npos);
  // The sequence counter goes on from where the data left it (4 records appended).
  EXPECT_NE(dump("CUSTOMER.DEF").find("sequence 5"), std::string::npos);
}

TEST_F(BuildTest, ANewlyIndexedFieldGetsItsIndexAndAnIndexNoLongerWantedGoes) {
  testing::buildFolders(folders(), target());
  // Without records in the source, the new index can only be filled from the records already in
  // the target.
  std::string changed = customers("Name", false);
  // The text to replace is 11 characters for the field line and 10 for the indexed line, together
  // 21. If the form's text changes so that it is not found, replace throws.
  changed.replace(changed.find("field NAME\n  indexed\n"), 21, "field NAME\n");
  changed += "  indexed\n";  // TERMS, the last field
  tree.add("app", "customer.form", changed);
  testing::buildFolders(folders(), target());
  auto after = testing::snapshot(target());
  EXPECT_FALSE(after.count("CUSTOMER.2"));
  std::string terms = dump("CUSTOMER.3");
  // An index entry lists the numbers of the records with that key. Records 1 and 4 have Cash and
  // record 2 has Net 30. Record 3 is deleted and is listed under neither.
  EXPECT_NE(terms.find("\"Cash\" : 1, 4"), std::string::npos) << terms;
  EXPECT_NE(terms.find("\"Net 30\" : 2"), std::string::npos) << terms;
  // The deleted record still has its place in the data file, so the numbers of the records after
  // it do not move.
  EXPECT_NE(dump("CUSTOMER.DAT").find("deleted: 3 | Gone"), std::string::npos);
}

// Records are reformatted for a changed layout only when the definition they were written
// with says what they hold.
TEST_F(BuildTest, AChangedRecordLayoutOverDataWithoutItsDefinitionIsRefused) {
  testing::buildFolders(folders(), target());
  std::filesystem::remove(target() + "/CUSTOMER.DEF");
  auto before = testing::snapshot(target());
  std::string wider = customers("Name", false);
  // The width of a placeholder is the length of its field, so one more space takes NAME from 20 to
  // 21 and changes the record layout.
  wider.replace(wider.find("[NAME              ]"), 20, "[NAME               ]");
  tree.add("app", "customer.form", wider);
  try {
    testing::buildFolders(folders(), target());
    FAIL() << "the build went through";
  } catch (const SourceError& e) {
    EXPECT_NE(std::string(e.what()).find("holds data of CUSTOMER.DAT without the definition"), std::string::npos)
        << e.what();
  }
  // The refusal must come before the first write, so the target has to be the same byte for byte.
  EXPECT_TRUE(testing::snapshot(target()) == before);
}

// What recovery could not put right stops the build before it reads or replaces anything.
TEST_F(BuildTest, WorkThatRecoveryCouldNotFinishStopsTheBuild) {
  testing::buildFolders(folders(), target());
  // An interrupted pack whose partial data file recovery cannot delete (it is a folder).
  std::filesystem::rename(target() + "/CUSTOMER.DAT", target() + "/CUSTOMER.PAK");
  // A folder now has the name of the data file, while the real data is in CUSTOMER.PAK.
  std::filesystem::create_directory(target() + "/CUSTOMER.DAT");
  auto before = testing::snapshot(target());
  try {
    testing::buildFolders(folders(), target());
    // The fault lies in the target and not in a line of a source, so the test expects no
    // SourceError here, only a std::runtime_error.
    FAIL() << "the build went through";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("holds CUSTOMER.PAK, left by interrupted work"), std::string::npos)
        << e.what();
  }
  EXPECT_TRUE(testing::snapshot(target()) == before);
}

// The other application is built first, so its entries are already in both directory files when
// this one is added.
TEST_F(BuildTest, OtherApplicationsInTheDirectoryStayListed) {
  SourceTree other;
  other.add("other", "stock.form", "form STOCK\ntitle Stock\nfield ITEM\n  at 1 1 1 10\n");
  other.add("other", "count.proc", "procedure COUNT\ntitle Count stock\nstatements\nBEEP\nend statements\n");
  testing::buildFolders({other.folder("other")}, target());
  testing::buildFolders(folders(), target());
  testing::buildFolders(folders(), target());  // again: entries are replaced, not repeated
  std::string forms = dump("BASE.DIR");
  // Entries stand in order of title and not of arrival: Customers comes before Stock, though Stock
  // was there first.
  EXPECT_NE(forms.find("1  \"Customers\" | \"\" | CUSTOMER\n2  \"Stock\" | \"\" | STOCK\n"), std::string::npos)
      << forms;
  // A third entry would mean that the repeated build had added its form again.
  EXPECT_EQ(forms.find("3  "), std::string::npos) << forms;
  std::string procs = dump("PROC.DIR");
  EXPECT_NE(procs.find("1  \"Count stock\" | COUNT\n2  \"List\" | LIST\n"), std::string::npos) << procs;
}

TEST_F(BuildTest, ATitleTakenInTheTargetByAnotherFormIsRefused) {
  // The base names OLDCUST and CUSTOMER differ, so the title is the only thing the two forms
  // share.
  SourceTree other;
  other.add("other", "old.form", "form OLDCUST\ntitle Customers\nfield ITEM\n  at 1 1 1 10\n");
  testing::buildFolders({other.folder("other")}, target());
  try {
    testing::buildFolders(folders(), target());
    FAIL();
  } catch (const SourceError& e) {
    EXPECT_EQ(e.line(), 2);
    EXPECT_NE(std::string(e.what()).find("title of the form OLDCUST in the target directory"), std::string::npos);
  }
}

}  // namespace
}  // namespace kl::design
