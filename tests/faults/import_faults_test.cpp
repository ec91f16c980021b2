// A replace import and an append import stopped at every change they make, as a full disk
// and as a crash: once the next start has recovered, the form holds either its old live
// records or the complete import, never a mixture and never less, with indexes that agree.
#include <gtest/gtest.h>

#include "main/admin/import_run.h"
#include "main/storage/form_definition.h"
#include "main/storage/index_store.h"
#include "main/storage/recover_interrupted_work.h"
#include "platform/bytes.h"
#include "platform/posix_file_system.h"
#include "tests/faults/fault_loop.h"
#include "tests/faults/store_checks.h"
#include "tests/storage/storage_fixtures.h"
#include "tests/support/storage_report_log.h"
#include "tests/support/temp_directory.h"

namespace kl {
namespace {

using testing::FaultKind;

// NAME (TEXT 6) and AMOUNT (FIXED POINT) indexed, NOTE (TEXT 200): 1,500 records make
// more than one block of the staged file and of the pack's copy.
constexpr int kLength = 3 + 6 + 8 + 200;

// The status byte L and two zero bytes come first, so NAME starts at offset 3, AMOUNT at 9 and
// NOTE at 17. The buildIndex calls below pass 3 and 9, so a change of layout has to reach them and
// kLength too.
std::string record(const std::string& name, double amount, const std::string& note) {
  return "L" + std::string(2, '\0') + padText(name, 6) + doubleBytes(amount) + padText(note, 200);
}

// Steps through the data 217 bytes at a time and keeps file order, so comparing two results also
// compares order and count. A tail shorter than one record is skipped.
std::vector<std::string> liveRecords(std::string_view data) {
  std::vector<std::string> live;
  for (size_t at = 0; at + kLength <= data.size(); at += kLength)
    if (data[at] == 'L') live.emplace_back(data.substr(at, kLength));
  return live;
}

struct ImportCase {
  const char* name;
  ImportMode mode;
};
void PrintTo(const ImportCase& c, std::ostream* os) { *os << c.name; }

const ImportCase kCases[] = {{"replace", ImportMode::Replace}, {"append", ImportMode::Append}};

class ImportFaults : public ::testing::TestWithParam<std::tuple<ImportCase, FaultKind>> {
 protected:
  // Members are built in order of declaration, and disk needs the path of dir.
  testing::TempDirectory dir;
  PosixFileSystem disk{dir.path(), {}};
};

TEST_P(ImportFaults, TheFormHoldsTheOldRecordsOrTheWholeImport) {
  const ImportCase& c = std::get<0>(GetParam());
  testing::DefinitionSpec spec;
  spec.fields = {{.name = "NAME", .length = 6, .indexed = "Yes"},
                 {.name = "AMOUNT", .type = "FIXED POINT", .length = 8, .indexed = "Yes", .decimals = "2"},
                 {.name = "NOTE", .length = 200}};
  disk.writeWholeFile("ORDERS.DEF", spec.bytes());
  std::string old, csv;
  std::vector<std::string> imported;
  // Old names repeat, as i % 997 gives O1 to records 1 and 998, and amounts cycle, so both indexes
  // hold several records under one key. CSV row 1, "N1,1,new 1", must become the record pushed
  // beside it.
  for (int i = 1; i <= 1500; ++i) {
    old += record("O" + std::to_string(i % 997), i % 40, "old " + std::to_string(i));
    csv += "N" + std::to_string(i) + "," + std::to_string(i % 30) + ",new " + std::to_string(i) + "\r\n";
    imported.push_back(record("N" + std::to_string(i), i % 30, "new " + std::to_string(i)));
  }
  disk.writeWholeFile("ORDERS.DAT", old);
  disk.writeWholeFile("IN.CSV", csv);
  testing::StorageReportLog quiet;
  IndexStore indexes(disk, quiet);
  indexes.buildIndex("ORDERS", kLength, 6, 3, 1, "NAME", 'T');
  indexes.buildIndex("ORDERS", kLength, 8, 9, 2, "AMOUNT", 'N');
  const std::vector<std::string> before = liveRecords(old);
  // A replace must end with the 1,500 imported records alone, an append with 3,000, the old ones
  // first.
  std::vector<std::string> after = c.mode == ImportMode::Replace ? std::vector<std::string>{} : before;
  after.insert(after.end(), imported.begin(), imported.end());
  const auto start = testing::directoryFiles(disk);

  std::vector<std::string> texts(20);
  texts[10] = ",";
  testing::FaultLoop loop;
  loop.prepare = [&] { testing::restoreDirectoryFiles(disk, start); };
  // The import works through the file system the loop passes in, where its changes can be stopped;
  // going to disk directly would bypass the faults.
  loop.operation = [&](FileSystem& files) {
    testing::StorageReportLog report;
    FormStorage storage(files, report);
    struct : ImportProgress {
      void progress(std::string_view) override {}
    } progress;
    runImport(storage, {ImportKind::Delimited, "ORDERS", "\"Orders\"", "IN.CSV", c.mode, 0}, texts, progress);
  };
  // Recovery runs on the plain disk with a new FormStorage, as the next start would, before
  // anything is judged.
  loop.check = [&](const testing::FaultRun& run) {
    testing::StorageReportLog report;
    FormStorage storage(disk, report);
    recoverInterruptedWork(storage);
    std::vector<std::string> live = liveRecords(disk.readWholeFile("ORDERS.DAT"));
    EXPECT_TRUE(live == before || live == after) << run.describe() << ": " << live.size() << " records";
    // Old records are acceptable after a stop, but an import that got through must show its
    // result.
    if (run.completed) {
      EXPECT_TRUE(live == after) << run.describe();
    }
    EXPECT_FALSE(disk.exists("ORDERS.PAK"));
    EXPECT_FALSE(disk.exists(kImportStaging));
    FormDefinition form = *FormDefinition::read(disk, "", "ORDERS", FormLoadSettings{}).form;
    EXPECT_EQ(testing::compareIndexes(disk, form).describe(), "") << run.describe();
  };
  // Demanding more than 5 stops keeps the test from passing when the import was hardly ever
  // interrupted.
  EXPECT_GT(testing::runFaultLoop(disk, std::get<1>(GetParam()), loop), 5);
}

INSTANTIATE_TEST_SUITE_P(Cases, ImportFaults, testing::everyFault(kCases), testing::FaultCaseName());

}  // namespace
}  // namespace kl
