// Start-up recovery: what interrupted reformats, packs and directory inserts leave is put
// right, nothing that is the only copy of anything is deleted, and a failure is reported
// and left for the next start instead of ending the program.
#include "main/storage/recover_interrupted_work.h"

#include <gtest/gtest.h>

#include "main/storage/maintenance_lock.h"
#include "main/storage/reformat_files.h"
#include "tests/storage/pack_fixture.h"
#include "tests/support/fault_file_system.h"
#include "tests/support/menu_fixtures.h"

namespace kl {
namespace {

using testing::packData;
using testing::packDefinition;
using testing::packRecord;

const std::string kOld(kOldDefinitionFile), kTemp(kOldDataFile), kInfo(kRecoverInfoFile);

class Recovery : public ::testing::Test {
 protected:
  // A reformat of CUSTOMER stopped after it renamed the old files (and wrote a new
  // definition and part of the new data, when given).
  void interruptedReformat(const std::string& oldData, bool newFiles) {
    d.dir.write(kInfo, recoverInfoBytes("CUSTOMER"));
    d.dir.write(kOld, packDefinition("Old design"));
    d.dir.write(kTemp, oldData);
    if (newFiles) {
      d.dir.write("CUSTOMER.DEF", "the new design");
      d.dir.write("CUSTOMER.DAT", "part of the new data");
      d.dir.write("CUSTOMER.PPR", "an image of the new design");
    }
  }
  void recover() { recoverInterruptedWork(d.storage); }
  bool reported(const std::string& event) {
    return std::find(d.report.events.begin(), d.report.events.end(), event) != d.report.events.end();
  }

  testing::PackDirectory d;
};

TEST_F(Recovery, AnInterruptedReformatPutsTheOldDesignAndDataBackPacked) {
  interruptedReformat(packData("LDL"), true);
  recover();
  EXPECT_EQ(d.dir.read("CUSTOMER.DEF"), packDefinition("Old design"));
  EXPECT_EQ(d.dir.read("CUSTOMER.DAT"), packRecord('L', "R1", 1) + packRecord('L', "R3", 3));
  EXPECT_EQ(d.indexFaults("CUSTOMER"), "");
  EXPECT_FALSE(d.dir.exists(kOld));
  EXPECT_FALSE(d.dir.exists(kTemp));
  EXPECT_FALSE(d.dir.exists("CUSTOMER.PPR")) << "an image of the lost design";
  EXPECT_TRUE(d.dir.exists(kInfo));
  EXPECT_EQ(d.report.events.front(), "reformatUndone CUSTOMER");
  EXPECT_TRUE(reported("packed \"CUSTOMER\" 3")) << ::testing::PrintToString(d.report.events);
  EXPECT_EQ(d.report.events.back(), "recoveryEnds");
}

// Stopped between its two renames, the reformat left the old data under its own name:
// it is the only copy, and it stays.
TEST_F(Recovery, AReformatStoppedBeforeItMovedTheDataKeepsTheData) {
  d.dir.write(kInfo, recoverInfoBytes("CUSTOMER"));
  d.dir.write(kOld, packDefinition());
  d.dir.write("CUSTOMER.DAT", packData("LL"));
  recover();
  EXPECT_EQ(d.dir.read("CUSTOMER.DAT"), packData("LL"));
  EXPECT_EQ(d.dir.read("CUSTOMER.DEF"), packDefinition());
  EXPECT_FALSE(d.dir.exists(kOld));
}

TEST_F(Recovery, AReformatOfAFormWithoutDataGivesItAnEmptyDataFile) {
  d.dir.write(kInfo, recoverInfoBytes("CUSTOMER"));
  d.dir.write(kOld, packDefinition());
  recover();
  EXPECT_EQ(d.dir.read("CUSTOMER.DAT"), "");
  EXPECT_EQ(d.dir.read("CUSTOMER.DEF"), packDefinition());
}

// Nothing names the form: every file stays, the user is told, and the next start does
// the same (no failure at every start).
struct UnnamedCase {
  const char* name;
  const char* info;  // nullptr: no RECOVER.INF
};
void PrintTo(const UnnamedCase& c, std::ostream* os) { *os << c.name; }

class UnnamedReformat : public ::testing::TestWithParam<UnnamedCase> {};

TEST_P(UnnamedReformat, LeavesItsFilesAlone) {
  testing::PackDirectory d;
  d.dir.write(kOld, packDefinition());
  d.dir.write(kTemp, packData("L"));
  d.dir.write("CUSTOMER.DAT", packData("LL"));
  if (GetParam().info) d.dir.write(kInfo, GetParam().info);
  for (int start = 1; start <= 2; ++start) {
    recoverInterruptedWork(d.storage);
    EXPECT_EQ(d.dir.read(kOld), packDefinition());
    EXPECT_EQ(d.dir.read(kTemp), packData("L"));
    EXPECT_EQ(d.dir.read("CUSTOMER.DAT"), packData("LL"));
  }
  EXPECT_EQ(d.report.events, (std::vector<std::string>{"reformatUnnamed", "reformatUnnamed"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, UnnamedReformat,
                         ::testing::Values(UnnamedCase{"noRecoverInfo", nullptr},
                                           UnnamedCase{"recoverInfoTooShort", "REFORMATCUST"},
                                           UnnamedCase{"blankName", "REFORMAT        "},
                                           UnnamedCase{"aPathForAName", "REFORMAT..\\X   "}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Recovery, AnInterruptedPackIsDoneAgainFromTheCompleteOldData) {
  d.writeForm("ORDERS", packData("LDLD"));
  d.files.rename("ORDERS.DAT", "ORDERS.PAK");
  d.dir.write("ORDERS.DAT", packRecord('L', "R1", 1));  // half written
  recover();
  EXPECT_EQ(d.dir.read("ORDERS.DAT"), packRecord('L', "R1", 1) + packRecord('L', "R3", 3));
  EXPECT_FALSE(d.dir.exists("ORDERS.PAK"));
  EXPECT_EQ(d.indexFaults("ORDERS"), "");
  EXPECT_EQ(d.report.events.front(), "repackingBegins");
  EXPECT_EQ(d.report.events.at(1), "repacking ORDERS");
  EXPECT_EQ(d.report.events.back(), "recoveryEnds");
}

TEST_F(Recovery, APackInterruptedRightAfterItsRenameIsDoneAgain) {
  d.writeForm("ORDERS", packData("DL"));
  d.files.rename("ORDERS.DAT", "ORDERS.PAK");
  recover();
  EXPECT_EQ(d.dir.read("ORDERS.DAT"), packRecord('L', "R2", 2));
  EXPECT_FALSE(d.dir.exists("ORDERS.PAK"));
}

// Leftovers that need no pack: the files before recovery and after it (nullptr: no
// such file), and what the user is told.
struct LeftoverCase {
  const char* name;
  std::vector<std::pair<std::string, const char*>> before, after;
  std::vector<std::string> events = {};
};
void PrintTo(const LeftoverCase& c, std::ostream* os) { *os << c.name; }

const std::string kFormCopy = "BASEDIR\xFF.TMP", kChoiceCopy = "CHOICES\xFF.TMP";
const LeftoverCase kLeftovers[] = {
    {"theOldDataOfACompleteReformat",
     {{kTemp, "old data"}, {"CUSTOMER.DAT", "new data"}},
     {{kTemp, nullptr}, {"CUSTOMER.DAT", "new data"}}},
    {"aPackOfAFormWithoutDefinition",
     {{"STRAY.PAK", "the complete old data"}, {"STRAY.DAT", "partial"}},
     {{"STRAY.PAK", nullptr}, {"STRAY.DAT", "the complete old data"}},
     {"repackingBegins", "repacking STRAY", "packBegins", "packEnds", "recoveryEnds"}},
    // An insert had moved entries part way.
    {"aSafetyCopyOfTheFormDirectory",
     {{"BASE.DIR", "Alpha Beta"}, {kFormCopy, "Alpha Beta Gamma"}},
     {{"BASE.DIR", "Alpha Beta Gamma"}, {kFormCopy, nullptr}}},
    {"aSafetyCopyOfTheChoiceDirectory", {{kChoiceCopy, "Terms"}}, {{"CHOICES.DIR", "Terms"}, {kChoiceCopy, nullptr}}},
    {"anEmptySafetyCopy", {{"CHOICES.DIR", "Terms"}, {kChoiceCopy, ""}}, {{"CHOICES.DIR", "Terms"}, {kChoiceCopy, ""}}},
    // A copy still being written is partial, and the directory had not changed yet.
    {"aPartialSafetyCopy",
     {{"BASE.DIR", "Alpha"}, {"BASEDIR\xFF.NEW", "Al"}},
     {{"BASE.DIR", "Alpha"}, {"BASEDIR\xFF.NEW", nullptr}}},
};

class Leftovers : public ::testing::TestWithParam<LeftoverCase> {};

TEST_P(Leftovers, ArePutRight) {
  testing::PackDirectory d;
  for (const auto& [name, bytes] : GetParam().before) d.dir.write(name, bytes);
  recoverInterruptedWork(d.storage);
  for (const auto& [name, bytes] : GetParam().after) {
    if (bytes)
      EXPECT_EQ(d.dir.exists(name) ? d.dir.read(name) : "(missing)", bytes) << name;
    else
      EXPECT_FALSE(d.dir.exists(name)) << name;
  }
  EXPECT_EQ(d.report.events, GetParam().events);
}

INSTANTIATE_TEST_SUITE_P(Cases, Leftovers, ::testing::ValuesIn(kLeftovers),
                         [](const auto& info) { return std::string(info.param.name); });

// A file recovery cannot change is named, the other work is still done, and the next
// start tries again without ending the program.
TEST_F(Recovery, AFileThatCannotBeChangedIsReportedAndTheRestIsDone) {
  interruptedReformat(packData("LD"), true);
  d.dir.write("BASE.DIR", "old");
  d.dir.write("BASEDIR\xFF.TMP", "the directory");
  testing::FaultFileSystem files(d.files);
  files.makeReadOnly(kTemp);
  FormStorage storage(files, d.report);
  recoverInterruptedWork(storage);
  EXPECT_TRUE(reported("recoveryFailed " + kTemp)) << ::testing::PrintToString(d.report.events);
  EXPECT_TRUE(d.dir.exists(kOld));
  EXPECT_EQ(d.dir.read(kTemp), packData("LD"));
  EXPECT_EQ(d.dir.read("BASE.DIR"), "the directory");

  recover();  // the next start, with the file writable again
  EXPECT_EQ(d.dir.read("CUSTOMER.DAT"), packData("L"));
  EXPECT_EQ(d.dir.read("CUSTOMER.DEF"), packDefinition("Old design"));
  EXPECT_FALSE(d.dir.exists(kOld));
}

// Another program holding the maintenance lock is packing: what looks interrupted is its
// work in progress, and recovery leaves it alone until the lock is free.
TEST_F(Recovery, AnotherProgramsPackIsLeftAlone) {
  d.writeForm("ORDERS", packData("LDL"));
  d.files.rename("ORDERS.DAT", "ORDERS.PAK");
  d.dir.write("ORDERS.DAT", packRecord('L', "R1", 1));
  std::unique_ptr<FileLock> otherProgram = d.files.openLock(kMaintenanceLockFile);
  ASSERT_TRUE(otherProgram->tryLock(LockKind::Exclusive, kWholeFile));
  recover();
  EXPECT_EQ(d.dir.read("ORDERS.DAT"), packRecord('L', "R1", 1));
  EXPECT_TRUE(d.dir.exists("ORDERS.PAK"));
  EXPECT_TRUE(d.report.events.empty());
  otherProgram.reset();  // the program ended without finishing
  recover();
  EXPECT_EQ(d.dir.read("ORDERS.DAT"), packRecord('L', "R1", 1) + packRecord('L', "R3", 3));
  EXPECT_FALSE(d.dir.exists("ORDERS.PAK"));
}

// A pack that fails during recovery (a full disk) must not leave the partial data in use
// until the next start: the complete old data takes its place again.
TEST_F(Recovery, APackThatFailsPutsTheCompleteOldDataBack) {
  d.writeForm("ORDERS", packData("LDLDL"));
  d.files.rename("ORDERS.DAT", "ORDERS.PAK");
  testing::FaultFileSystem files(d.files);
  files.failChange(2);  // the new data file is created; its first write fails
  FormStorage storage(files, d.report);
  recoverInterruptedWork(storage);
  EXPECT_TRUE(reported("recoveryFailed ORDERS.DAT")) << ::testing::PrintToString(d.report.events);
  EXPECT_EQ(d.dir.read("ORDERS.DAT"), packData("LDLDL"));
  EXPECT_FALSE(d.dir.exists("ORDERS.PAK"));
  EXPECT_EQ(d.indexFaults("ORDERS"), "") << "the indexes are built for the old data";
}

// When even the indexes cannot be built (the disk stays full), none is left to name a
// wrong record.
TEST_F(Recovery, APackThatCannotEvenRebuildTheIndexesRemovesThem) {
  d.writeForm("ORDERS", packData("LDLDL"));
  d.files.rename("ORDERS.DAT", "ORDERS.PAK");
  d.dir.write("ORDERS.DAT", packRecord('L', "R1", 1));
  for (const char* index : {"ORDERS.1", "ORDERS.2"}) d.dir.write(index, "an index of the partial data");
  testing::FaultFileSystem files(d.files);
  files.failChange(3);  // the partial data goes, the new file is made, and its write fails
  FormStorage storage(files, d.report);
  files.makeReadOnly("ORDERS.1", 61);  // and the index build cannot replace it
  recoverInterruptedWork(storage);
  EXPECT_EQ(d.dir.read("ORDERS.DAT"), packData("LDLDL"));
  EXPECT_FALSE(d.dir.exists("ORDERS.2"));
  EXPECT_TRUE(reported("recoveryFailed ORDERS.1")) << ::testing::PrintToString(d.report.events);
}

}  // namespace
}  // namespace kl
