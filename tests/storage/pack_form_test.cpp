// Pack: the live records close up in their order, every index is built afresh for the
// new record numbers, and a pack that cannot run changes nothing.
#include "main/storage/pack_form.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "main/storage/directory_files.h"
#include "main/storage/form_locks.h"
#include "main/storage/maintenance_lock.h"
#include "tests/storage/pack_fixture.h"
#include "tests/support/fault_file_system.h"
#include "tests/support/menu_fixtures.h"

namespace kl {
namespace {

using testing::packData;
using testing::packRecord;

class PackFormTest : public ::testing::Test {
 protected:
  testing::PackDirectory d;
};

TEST_F(PackFormTest, LiveRecordsCloseUpAndTheIndexesReferToTheirNewNumbers) {
  d.writeForm("CUSTOMER", packData("LDLDD"));
  d.dir.write("CUSTOMER.PPR", "the prepared image");
  d.dir.write("CUSTOMER.3", "an index of a field that has none");
  const std::string definition = d.dir.read("CUSTOMER.DEF");

  EXPECT_EQ(packForm(d.storage, "CUSTOMER", "\"Customers\""), PackResult::Packed);

  EXPECT_EQ(d.dir.read("CUSTOMER.DAT"), packRecord('L', "R1", 1) + packRecord('L', "R3", 3));
  EXPECT_EQ(d.indexFaults("CUSTOMER"), "");
  IndexStore& indexes = d.storage.indexes;
  indexes.rewindIndex("CUSTOMER.2", 8);
  EXPECT_EQ(indexes.nextEntry("CUSTOMER.2", 8, " ", false), 1);
  EXPECT_EQ(indexes.nextEntry("CUSTOMER.2", 8, " ", false), 2);
  EXPECT_EQ(indexes.nextEntry("CUSTOMER.2", 8, " ", false), 0);
  EXPECT_FALSE(d.dir.exists("CUSTOMER.3"));
  EXPECT_FALSE(d.dir.exists("CUSTOMER.PAK"));
  // The definition with its sequence counter, and the prepared image, stay as they were.
  EXPECT_EQ(d.dir.read("CUSTOMER.DEF"), definition);
  EXPECT_EQ(d.dir.read("CUSTOMER.PPR"), "the prepared image");
  EXPECT_EQ(d.report.events, (std::vector<std::string>{"packBegins", "packed \"Customers\" 5", "packRebuildsIndex",
                                                       "packRebuildsIndex", "packEnds"}));
  EXPECT_EQ(d.report.progress, (std::vector<std::string>{"NAME                 1/2", "NAME                 2/2",
                                                         "AMOUNT               1/2", "AMOUNT               2/2"}));
}

TEST_F(PackFormTest, OnlyDeletedRecordsLeaveAnEmptyDataFileAndNoIndexFiles) {
  d.writeForm("CUSTOMER", packData("DDD"));
  EXPECT_EQ(packForm(d.storage, "CUSTOMER", "\"Customers\""), PackResult::Packed);
  EXPECT_EQ(d.dir.read("CUSTOMER.DAT"), "");
  EXPECT_FALSE(d.dir.exists("CUSTOMER.1"));
  EXPECT_FALSE(d.dir.exists("CUSTOMER.2"));
  EXPECT_FALSE(d.dir.exists("CUSTOMER.PAK"));
}

TEST_F(PackFormTest, APartialRecordAtTheEndIsNoRecord) {
  d.writeForm("CUSTOMER", packData("LL") + "L\0\0R3");
  EXPECT_EQ(packForm(d.storage, "CUSTOMER", "\"Customers\""), PackResult::Packed);
  EXPECT_EQ(d.dir.read("CUSTOMER.DAT"), packData("LL"));
  EXPECT_EQ(d.indexFaults("CUSTOMER"), "");
}

// Nothing to pack: every file stays as it was and nothing is created.
struct NothingCase {
  const char* name;
  const char* definition;  // nullptr: none; "form": the form's
  const char* data;        // nullptr: no data file
};
void PrintTo(const NothingCase& c, std::ostream* os) { *os << c.name; }

class NothingToPack : public ::testing::TestWithParam<NothingCase> {};

TEST_P(NothingToPack, LeavesEveryFileAsItWas) {
  testing::PackDirectory d;
  if (const char* definition = GetParam().definition)
    d.dir.write("CUSTOMER.DEF", std::string(definition) == "form" ? testing::packDefinition() : definition);
  if (GetParam().data) d.dir.write("CUSTOMER.DAT", GetParam().data);
  d.dir.write("CUSTOMER.PAK", "an interrupted pack's data");
  auto dataFiles = [&] {
    std::vector<DirectoryEntry> found = d.files.find("*");
    std::erase_if(found, [](const DirectoryEntry& e) { return isFormLockFileName(e.name); });
    return found;
  };
  auto before = dataFiles();
  EXPECT_EQ(packForm(d.storage, "CUSTOMER", "\"Customers\""), PackResult::NothingToPack);
  auto after = dataFiles();
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(after[i].name, before[i].name);
  // Above all the old data of an interrupted pack is not deleted.
  EXPECT_EQ(d.dir.read("CUSTOMER.PAK"), "an interrupted pack's data");
}

INSTANTIATE_TEST_SUITE_P(Cases, NothingToPack,
                         ::testing::Values(NothingCase{"noDataFile", "form", nullptr},
                                           NothingCase{"emptyDataFile", "form", ""},
                                           NothingCase{"noDefinition", nullptr, "some data"},
                                           NothingCase{"emptyDefinition", "", "some data"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A leftover copy is the complete data of a pack that was interrupted: no try would
// change it, so the pack of that form ends at once, reported, and overwrites nothing.
TEST_F(PackFormTest, ALeftoverCopyEndsThePackAtOnce) {
  d.writeForm("CUSTOMER", packData("LD"));
  d.dir.write("CUSTOMER.PAK", packData("LDL"));
  EXPECT_EQ(packForm(d.storage, "CUSTOMER", "\"Customers\""), PackResult::InUse);
  EXPECT_EQ(d.dir.read("CUSTOMER.DAT"), packData("LD"));
  EXPECT_EQ(d.dir.read("CUSTOMER.PAK"), packData("LDL"));
  EXPECT_EQ(d.report.events, (std::vector<std::string>{"packBegins", "packRefused \"Customers\"", "packEnds"}));
}

TEST_F(PackFormTest, ARenameThatKeepsFailingIsTriedTenTimesThenReported) {
  d.writeForm("CUSTOMER", packData("LD"));
  testing::FaultFileSystem files(d.files);
  files.makeReadOnly("CUSTOMER.DAT");
  FormStorage storage(files, d.report);
  EXPECT_EQ(packForm(storage, "CUSTOMER", "\"Customers\""), PackResult::InUse);
  EXPECT_EQ(std::count(d.report.events.begin(), d.report.events.end(), "waitForFile CUSTOMER.DAT"), 9);
  EXPECT_EQ(d.report.events.at(10), "packRefused \"Customers\"");
  EXPECT_EQ(d.dir.read("CUSTOMER.DAT"), packData("LD"));
  EXPECT_FALSE(d.dir.exists("CUSTOMER.PAK"));
}

// Another terminal is saving a record of the form: the pack waits for the save to end, and
// when it does not end in time the pack is refused without touching a file. It never packs
// under a writer.
TEST_F(PackFormTest, AnotherTerminalsSaveIsWaitedForAndNeverPackedUnder) {
  d.writeForm("CUSTOMER", packData("LD"));
  FormLocks otherTerminal(d.files);
  bool changed = false;
  ASSERT_TRUE(otherTerminal.beginAccess("CUSTOMER", FormAccessKind::Write, changed));
  EXPECT_EQ(packForm(d.storage, "CUSTOMER", "\"Customers\""), PackResult::Refused);
  EXPECT_EQ(d.dir.read("CUSTOMER.DAT"), packData("LD"));
  EXPECT_FALSE(d.dir.exists("CUSTOMER.PAK"));

  std::thread saveEnds([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    otherTerminal.endAccess("CUSTOMER", FormAccessKind::Write);
  });
  EXPECT_EQ(packForm(d.storage, "CUSTOMER", "\"Customers\""), PackResult::Packed);
  saveEnds.join();
  EXPECT_EQ(d.dir.read("CUSTOMER.DAT"), packData("L"));
}

// Another program's pack or recovery holds the maintenance lock: the pack waits for it as
// for a file held open, then gives up without changing anything.
TEST_F(PackFormTest, AnotherProgramsMaintenanceIsWaitedForThenReported) {
  d.writeForm("CUSTOMER", packData("LD"));
  std::unique_ptr<FileLock> otherProgram = d.files.openLock(kMaintenanceLockFile);
  ASSERT_TRUE(otherProgram->tryLock(LockKind::Exclusive, kWholeFile));
  EXPECT_EQ(packForm(d.storage, "CUSTOMER", "\"Customers\""), PackResult::InUse);
  EXPECT_EQ(std::count(d.report.events.begin(), d.report.events.end(), "waitForFile CUSTOMER.DAT"), 9);
  EXPECT_EQ(d.dir.read("CUSTOMER.DAT"), packData("LD"));
  EXPECT_FALSE(d.dir.exists("CUSTOMER.PAK"));
  otherProgram.reset();
  EXPECT_EQ(packForm(d.storage, "CUSTOMER", "\"Customers\""), PackResult::Packed);
}

TEST_F(PackFormTest, ARenameThatFailsOnceIsTriedAgain) {
  d.writeForm("CUSTOMER", packData("LD"));
  testing::FaultFileSystem files(d.files);
  files.failChange(2, 70);  // the rename is the first change after the form's change counter
  FormStorage storage(files, d.report);
  EXPECT_EQ(packForm(storage, "CUSTOMER", "\"Customers\""), PackResult::Packed);
  EXPECT_EQ(d.dir.read("CUSTOMER.DAT"), packData("L"));
  EXPECT_EQ(std::count(d.report.events.begin(), d.report.events.end(), "waitForFile CUSTOMER.DAT"), 1);
}

// The system forms are read with their own definition files and shown under their own
// titles; another form without a caller's title shows the one the form directory gives.
struct TitleCase {
  const char* name;
  const char* base;
  const char* definitionFile;
  const char* callerTitle;
  const char* shown;
};
void PrintTo(const TitleCase& c, std::ostream* os) { *os << c.name; }

class PackTitles : public ::testing::TestWithParam<TitleCase> {};

TEST_P(PackTitles, ShowTheRightTitleAndPackWithTheRightDefinition) {
  const TitleCase& c = GetParam();
  testing::PackDirectory d;
  d.writeForm(c.base, packData("DL"), c.definitionFile);
  d.dir.write("BASE.DIR", testing::formDirectoryEntry("Our customers", "CUSTOMER"));
  EXPECT_EQ(packForm(d.storage, c.base, c.callerTitle), PackResult::Packed);
  EXPECT_EQ(d.dir.read(std::string(c.base) + ".DAT"), packRecord('L', "R2", 2));
  EXPECT_EQ(d.report.events.at(1), "packed " + std::string(c.shown) + " 2");
}

INSTANTIATE_TEST_SUITE_P(Cases, PackTitles,
                         ::testing::Values(TitleCase{"menus", "MENUS", "KL.MEN", "\"Anything\"", "Menus"},
                                           TitleCase{"relationships", "RELATION", "KL.REL", "", "Relationships"},
                                           TitleCase{"callersTitle", "CUSTOMER", "", "\"Clients\"", "\"Clients\""},
                                           TitleCase{"directoryTitle", "CUSTOMER", "", "", "\"Our customers\""},
                                           TitleCase{"unlistedForm", "STOCK", "", "", "\"STOCK\""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PackFormTest, AnInterruptedPackGoesOnFromItsCopy) {
  d.writeForm("CUSTOMER", packData("LDL"));
  d.files.rename("CUSTOMER.DAT", "CUSTOMER.PAK");
  d.dir.write("CUSTOMER.DAT", packRecord('L', "R1", 1));  // the pack got this far
  EXPECT_EQ(resumePack(d.storage, PackRequest{"CUSTOMER", "", ""}), PackResult::Packed);
  EXPECT_EQ(d.dir.read("CUSTOMER.DAT"), packRecord('L', "R1", 1) + packRecord('L', "R3", 3));
  EXPECT_FALSE(d.dir.exists("CUSTOMER.PAK"));
  EXPECT_EQ(d.indexFaults("CUSTOMER"), "");
}

}  // namespace
}  // namespace kl
