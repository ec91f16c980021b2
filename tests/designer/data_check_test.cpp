// kldesign check and repair on the sample application: sound as built; damaged in each way
// the fault suite knows, each problem named; repaired to a directory the check calls
// sound with every live record kept.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>

#include "main/storage/directory_files.h"
#include "main/storage/directory_insert.h"
#include "main/storage/form_definition.h"
#include "main/storage/form_storage.h"
#include "platform/bytes.h"
#include "platform/posix_file_system.h"
#include "tests/designer/design_fixtures.h"
#include "tests/support/shipped_files.h"
#include "tests/support/storage_report_log.h"
#include "tools/kldesign/data_check.h"
#include "tools/kldesign/data_repair.h"

namespace kl {
namespace {

using design::CheckResult;
using design::Problem;
using design::Remedy;

// The members are public because the damage functions in the table below are not members and reach
// them through a DataCheck&.
class DataCheck : public ::testing::Test {
 public:
  // The sample is built once for a suite and copied out for each test. DataCheckDamage inherits
  // both functions, so its suite builds and frees a sample of its own.
  static void SetUpTestSuite() { sample_ = new std::map<std::string, std::string>(testing::sampleSnapshot()); }
  static void TearDownTestSuite() { delete sample_; }

  // The body runs after files and storage are constructed on the directory's path. restoreSnapshot
  // then empties that directory and fills it with the undamaged sample.
  DataCheck() : files(dir.path()), storage(files, report) { testing::restoreSnapshot(dir.path(), *sample_); }

  FormDefinition form(const std::string& base) { return *FormDefinition::read(files, "", base, {}).form; }

  // The live records of every form, by base name: what no repair may lose.
  std::map<std::string, std::vector<std::string>> liveRecords() {
    std::map<std::string, std::vector<std::string>> live;
    for (const char* base : {"CUSTOMER", "ORDERS", "PRODUCT"}) {
      FormDefinition f = form(base);
      std::string data = files.readWholeFile(f.dataFile);
      // A record that does not fit in the file whole is left out, so the stump of a record cut
      // short does not count as a live one.
      for (size_t at = 0; at + size_t(f.recordLength) <= data.size(); at += size_t(f.recordLength))
        if (data[at] == 'L') live[base].push_back(data.substr(at, size_t(f.recordLength)));
    }
    return live;
  }

  // The key of field 1 of the first live record of the form, and that record's number.
  std::pair<std::string, int32_t> firstKey(const FormDefinition& f, int field) {
    std::string data = files.readWholeFile(f.dataFile);
    // Record numbers count from 1. With records of 40 bytes, one found at byte 80 is number 80 /
    // 40 + 1 = 3.
    for (size_t at = 0; at < data.size(); at += size_t(f.recordLength))
      if (data[at] == 'L')
        return {data.substr(at + size_t(f.fields[field].offset), size_t(f.fields[field].length)),
                int32_t(at / size_t(f.recordLength) + 1)};
    // With no live record the key is empty and the number is 0, which no record has.
    return {};
  }

  static std::map<std::string, std::string>* sample_;
  // The order matters: files needs the path of dir, and storage is built on files and report.
  testing::TempDirectory dir;
  PosixFileSystem files;
  testing::StorageReportLog report;
  FormStorage storage;
};

std::map<std::string, std::string>* DataCheck::sample_ = nullptr;

std::string listed(const CheckResult& result) {
  std::string out;
  for (const Problem& p : result.problems) out += p.file + ": " + p.what + "\n";
  return out;
}

TEST_F(DataCheck, TheSampleIsSound) {
  // The damage tests rest on this one: they can put a problem down to their damage only if the
  // sample shows none before.
  CheckResult result = design::checkDataDirectory(files);
  EXPECT_TRUE(result.problems.empty()) << listed(result);
}

struct Damage {
  // This also becomes the name of the test, so it must be unique and made up of letters, digits
  // and underscores.
  const char* name;
  std::function<void(DataCheck&)> damage;
  std::string file;  // where the problem is named
  std::string what;  // a part of what is said
  Remedy remedy;
};

// DataCheck already derives from ::testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class DataCheckDamage : public DataCheck, public ::testing::WithParamInterface<Damage> {};

const Damage kDamages[] = {
    {"KeyMissing",
     [](DataCheck& s) {
       // The key is taken out of the index while its record stays live in the data file.
       FormDefinition f = s.form("CUSTOMER");
       auto [key, record] = s.firstKey(f, 1);
       s.storage.indexes.deleteKey(f.fields[1].indexFile, f.fields[1].length, key, record, f.fields[1].keyClass);
     },
     "CUSTOMER.1", "key is missing", Remedy::Pack},
    {"KeyTooMany",
     [](DataCheck& s) {
       FormDefinition f = s.form("ORDERS");
       auto [key, record] = s.firstKey(f, 1);
       // An index entry is the key followed by its record number. The same key is added once more
       // with number 99999, which the sample data does not reach.
       s.storage.indexes.insertKey(f.fields[1].indexFile, f.fields[1].length, key + longBytes(99999),
                                   f.fields[1].keyClass);
     },
     "ORDERS.1", "deleted or missing", Remedy::Pack},
    {"RecordCutShort",
     [](DataCheck& s) {
       auto data = s.files.open("PRODUCT.DAT", OpenMode::ReadWrite);
       data->writeAt(data->size(), "L\0\0Half a produ");
     },
     "PRODUCT.DAT", "cut short", Remedy::Pack},
    {"DirectoryEntryWithoutItsFile",
     [](DataCheck& s) {
       // Only the directory entry is written, and no file of the form GHOST is created.
       insertDirectoryEntry(s.files, kFormDirectory, FormDirectoryEntry::kLength, kTitleLength, 0,
                            FormDirectoryEntry{"Ghosts", "", "GHOST"}.toBytes());
     },
     "BASE.DIR", "GHOST.DEF is missing", Remedy::Directories},
    {"ProcedureEntryWithoutItsFile",
     [](DataCheck& s) {
       insertDirectoryEntry(s.files, kProcedureDirectory, ProcedureDirectoryEntry::kLength, kTitleLength, 0,
                            ProcedureDirectoryEntry{"Ghost report", "GHOST"}.toBytes());
     },
     "PROC.DIR", "no file GHOST", Remedy::Directories},
    {"InterruptedPack",
     [](DataCheck& s) {
       // This is the state of a pack that stopped halfway: the full data waits under CUSTOMER.PAK
       // and CUSTOMER.DAT holds only its first half. The live records can be kept only by going
       // back to the .PAK file.
       std::string data = s.files.readWholeFile("CUSTOMER.DAT");
       s.files.rename("CUSTOMER.DAT", "CUSTOMER.PAK");
       s.files.writeWholeFile("CUSTOMER.DAT", data.substr(0, data.size() / 2));
     },
     "CUSTOMER.PAK", "interrupted pack", Remedy::Recovery},
};

TEST_P(DataCheckDamage, IsNamedAndRepairedWithEveryLiveRecordKept) {
  const Damage& d = GetParam();
  // The live records have to be collected before the damage, as they are the measure for the
  // result of the repair.
  auto live = liveRecords();
  d.damage(*this);
  CheckResult found = design::checkDataDirectory(files);
  bool named = false;
  // One damage may lead to several problems, so it is enough that one of them matches. That one
  // must agree in file, wording and remedy together.
  for (const Problem& p : found.problems)
    named = named || (p.file == d.file && p.what.find(d.what) != std::string::npos && p.remedy == d.remedy);
  EXPECT_TRUE(named) << listed(found);

  std::ostringstream out;
  EXPECT_EQ(design::repairDataDirectory(storage, {}, out), design::RepairOutcome::Sound) << out.str();
  CheckResult after = design::checkDataDirectory(files);
  EXPECT_TRUE(after.problems.empty()) << listed(after) << out.str();
  // The records are compared as whole byte strings in file order, so a repair may drop deleted
  // records but may not change or reorder live ones.
  EXPECT_EQ(liveRecords(), live);
}

INSTANTIATE_TEST_SUITE_P(Sample, DataCheckDamage, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataCheck, TheBytesOfARecordCutShortAreKeptAside) {
  auto data = files.open("PRODUCT.DAT", OpenMode::ReadWrite);
  // The length of 7 must be given because the text contains zero bytes. Without it the string
  // would end after the "L".
  data->writeAt(data->size(), std::string("L\0\0Half", 7));
  // The file is closed here, before the repair opens and replaces files of the same form.
  data.reset();
  std::ostringstream out;
  design::repairDataDirectory(storage, {}, out);
  EXPECT_EQ(files.readWholeFile(design::cutRecordFileName("PRODUCT")), std::string("L\0\0Half", 7));
}

TEST_F(DataCheck, RecordsMarkedNeitherWayLeaveTheFormAlone) {
  auto data = files.open("PRODUCT.DAT", OpenMode::ReadWrite);
  // The first byte of a record is its mark, "L" for a live one. Overwriting it leaves no way to
  // tell whether record 1 should be kept.
  data->writeAt(0, "X");
  data.reset();
  std::string before = files.readWholeFile("PRODUCT.DAT");
  CheckResult found = design::checkDataDirectory(files);
  EXPECT_NE(listed(found).find("PRODUCT.DAT: record 1 is marked neither live nor deleted"), std::string::npos)
      << listed(found);
  std::ostringstream out;
  // The form is chosen by its title, Products, while the report calls it by its base name,
  // PRODUCT.
  EXPECT_EQ(design::repairDataDirectory(storage, {"Products"}, out), design::RepairOutcome::Left);
  EXPECT_NE(out.str().find("PRODUCT: left alone"), std::string::npos) << out.str();
  // Left alone means that the data file is unchanged to the byte, with the odd mark still in it.
  EXPECT_EQ(files.readWholeFile("PRODUCT.DAT"), before);
}

TEST_F(DataCheck, RepairIsRefusedWhileATerminalWorks) {
  // Holding an exclusive lock on the file of terminal 7 makes that terminal look busy. The lock
  // object must live until the repair has been tried.
  auto lock = files.openLock("KL.T7");
  ASSERT_TRUE(lock->tryLock(LockKind::Exclusive, kWholeFile));
  std::ostringstream out;
  EXPECT_EQ(design::repairDataDirectory(storage, {"CUSTOMER"}, out), design::RepairOutcome::Refused);
  EXPECT_NE(out.str().find("terminal 7 is working"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace kl
