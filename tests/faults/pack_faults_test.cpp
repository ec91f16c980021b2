// Pack, auto pack and start-up recovery itself, stopped at every change they make, as a
// full disk and as a crash. Whatever is left, the next start's recovery gives every form
// its live records, each once and in order, and indexes that agree with them.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "main/storage/auto_pack.h"
#include "main/storage/form_definition.h"
#include "main/storage/index_store.h"
#include "main/storage/pack_form.h"
#include "main/storage/recover_interrupted_work.h"
#include "platform/bytes.h"
#include "platform/posix_file_system.h"
#include "tests/faults/fault_loop.h"
#include "tests/faults/store_checks.h"
#include "tests/storage/storage_fixtures.h"
#include "tests/support/menu_fixtures.h"
#include "tests/support/storage_report_log.h"
#include "tests/support/temp_directory.h"

namespace kl {
namespace {

using testing::FaultKind;

// NAME (TEXT 6) and AMOUNT (FIXED POINT) indexed, NOTE (TEXT 200) not: 1,500 records are
// more than one block of a pack's copy, so that a pack can stop with its copy half made.
constexpr int kLength = 3 + 6 + 8 + 200;

std::string definition(std::string_view title) {
  testing::DefinitionSpec spec;
  spec.fields = {{.name = "NAME", .length = 6, .indexed = "Yes"},
                 {.name = "AMOUNT", .type = "FIXED POINT", .length = 8, .indexed = "Yes", .decimals = "2"},
                 {.name = "NOTE", .length = 200}};
  spec.title = std::string(title);
  return spec.bytes();
}

// count records, every third deleted; amounts repeat so the indexes hold groups.
std::string records(int count, int seed) {
  std::string data;
  for (int i = 1; i <= count; ++i)
    data += std::string(1, i % 3 == 0 ? 'D' : 'L') + std::string(2, '\0') +
            padText("N" + std::to_string(i * seed % 997), 6) + doubleBytes(i % 50) +
            padText("note " + std::to_string(i), 200);
  return data;
}

// The live records of a data file, in order.
std::vector<std::string> liveRecords(std::string_view data) {
  std::vector<std::string> live;
  for (size_t at = 0; at + kLength <= data.size(); at += kLength)
    if (data[at] == 'L') live.emplace_back(data.substr(at, kLength));
  return live;
}

struct PackCase {
  const char* name;
  std::vector<std::string> forms;  // their base names; all are listed in BASE.DIR
  std::function<void(FileSystem&, testing::StorageReportLog&)> operation;
};
void PrintTo(const PackCase& c, std::ostream* os) { *os << c.name; }

void pack(FileSystem& files, testing::StorageReportLog& report) {
  FormStorage storage(files, report);
  packForm(storage, "ORDERS", "\"Orders\"");
}
void autoPackAll(FileSystem& files, testing::StorageReportLog& report) {
  FormStorage storage(files, report);
  autoPack(storage);
}
// The next start after a pack that stopped with its copy half made, stopped in turn.
void recovery(FileSystem& files, testing::StorageReportLog& report) {
  FormStorage storage(files, report);
  recoverInterruptedWork(storage);
}

const PackCase kCases[] = {
    {"pack", {"ORDERS"}, pack},
    {"autoPackOfTwoForms", {"ORDERS", "STOCK"}, autoPackAll},
    {"recoveryOfAnInterruptedPack", {"ORDERS"}, recovery},
};

class PackFaults : public ::testing::TestWithParam<std::tuple<PackCase, FaultKind>> {
 protected:
  testing::TempDirectory dir;
  PosixFileSystem disk{dir.path(), {}};
};

TEST_P(PackFaults, LoseNoRecordOnceTheNextStartHasRecovered) {
  const auto& c = std::get<0>(GetParam());
  const auto kind = std::get<1>(GetParam());
  std::string directory;
  std::map<std::string, std::vector<std::string>> live;
  testing::StorageReportLog quiet;
  for (size_t f = 0; f < c.forms.size(); ++f) {
    const std::string& base = c.forms[f];
    std::string data = records(1500, int(f) * 7 + 3);
    disk.writeWholeFile(base + ".DEF", definition(base));
    disk.writeWholeFile(base + ".DAT", data);
    IndexStore indexes(disk, quiet);
    indexes.buildIndex(base, kLength, 6, 3, 1, "NAME", 'T');
    indexes.buildIndex(base, kLength, 8, 9, 2, "AMOUNT", 'N');
    directory += testing::formDirectoryEntry(base, base);
    live[base] = liveRecords(data);
  }
  disk.writeWholeFile("BASE.DIR", directory);
  if (std::string(c.name) == "recoveryOfAnInterruptedPack") {
    disk.rename("ORDERS.DAT", "ORDERS.PAK");
    disk.writeWholeFile("ORDERS.DAT", live["ORDERS"][0] + live["ORDERS"][1]);
  }
  const auto before = testing::directoryFiles(disk);

  testing::FaultLoop loop;
  loop.prepare = [&] { testing::restoreDirectoryFiles(disk, before); };
  loop.operation = [&](FileSystem& files) {
    testing::StorageReportLog report;
    c.operation(files, report);
  };
  loop.check = [&](const testing::FaultRun&) {
    testing::StorageReportLog report;
    FormStorage storage(disk, report);
    recoverInterruptedWork(storage);
    EXPECT_EQ(std::count_if(report.events.begin(), report.events.end(),
                            [](const std::string& e) { return e.rfind("recoveryFailed", 0) == 0; }),
              0);
    for (const std::string& base : c.forms) {
      EXPECT_TRUE(liveRecords(disk.readWholeFile(base + ".DAT")) == live[base]) << base << ": live records differ";
      EXPECT_FALSE(disk.exists(base + ".PAK"));
      FormDefinition form = *FormDefinition::read(disk, "", base, FormLoadSettings{}).form;
      EXPECT_EQ(testing::compareIndexes(disk, form).describe(), "") << base;
    }
  };
  EXPECT_GT(testing::runFaultLoop(disk, kind, loop), 5);
  // Got through, the work packed every form.
  for (const std::string& base : c.forms) EXPECT_EQ(disk.fileSize(base + ".DAT"), live[base].size() * kLength) << base;
}

INSTANTIATE_TEST_SUITE_P(Cases, PackFaults, testing::everyFault(kCases), testing::FaultCaseName());

}  // namespace
}  // namespace kl
