// Four terminals write one form with two indexes at the same time while two more walk both
// indexes, each a process of its own, as on a shared data directory. Afterwards the files
// must hold exactly what every write that reported success left, and nothing of a write
// that was refused; no walker may have met a damaged index, an entry out of order or a walk
// that does not end.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "main/storage/field_values.h"
#include "main/storage/form_records.h"
#include "main/storage/form_storage.h"
#include "platform/bytes.h"
#include "platform/posix_file_system.h"
#include "tests/faults/store_checks.h"
#include "tests/storage/storage_fixtures.h"
#include "tests/support/sanitizer_build.h"
#include "tests/support/storage_report_log.h"
#include "tests/support/temp_directory.h"

namespace kl {
namespace {

constexpr int kWriters = 4;
constexpr int kWalkers = 2;
constexpr int kOperations = testing::kSanitizerBuild ? 500 : 2000;
const std::string kNames = "CUSTOMER.1";
const std::string kAmounts = "CUSTOMER.2";

void writeForm(FileSystem& files) {
  testing::DefinitionSpec definition;
  definition.fields = {{.name = "Name", .length = 20, .indexed = "Yes"},
                       {.name = "Amount", .type = "FLOATING PT", .length = 8, .indexed = "Yes"},
                       {.name = "Town", .length = 10}};
  files.writeWholeFile("CUSTOMER.DEF", definition.bytes());
}

FormDefinition readForm(FileSystem& files) { return *FormDefinition::read(files, "", "CUSTOMER", {}).form; }

// What one writer's successful operations left: its records by number, with their values
// (nothing for a deleted one), written as lines "number name amount" or "number -".
struct Expected {
  std::map<int32_t, std::optional<std::pair<std::string, double>>> records;
  int refused = 0;
};

// A writer: appends, rewrites of both indexed fields and deletes of its own records, at
// random. A refused operation (another terminal held the form too long) must leave nothing.
int runWriter(const std::string& dir, int terminal, unsigned seed) {
  PosixFileSystem files(dir, {});
  testing::StorageReportLog report;
  FormStorage storage(files, report);
  FormDefinition form = readForm(files);
  FormRecords records(files, form, storage.indexes);
  std::mt19937 random(seed * 31 + unsigned(terminal));
  Expected out;
  std::vector<int32_t> live;
  int serial = 0;
  auto values = [&](Record& r, std::string& name, double& amount) {
    std::ostringstream text;
    text << "T" << terminal << "-" << random() % 1000 << "-" << ++serial;
    name = text.str();
    amount = double(random() % 500);
    r.values = {textValue(name, form.fields[1]), numberValue(amount), textValue("Leeds", form.fields[3])};
  };
  for (int i = 0; i < kOperations; ++i) {
    unsigned choice = random() % 10;
    Record r = blankRecord(form);
    std::string name;
    double amount = 0;
    try {
      if (live.empty() || choice < 5) {
        values(r, name, amount);
        int32_t n = records.appendRecord(r).number;
        out.records[n] = std::pair{name, amount};
        live.push_back(n);
      } else if (choice < 8) {
        size_t at = random() % live.size();
        if (records.readRecord(live[at], r) != kLiveRecord) return 10;  // its own live record
        values(r, name, amount);
        if (!records.rewriteRecord(live[at], r)) return 11;
        out.records[live[at]] = std::pair{name, amount};
      } else {
        size_t at = random() % live.size();
        if (!records.deleteRecord(live[at])) return 12;
        out.records[live[at]] = std::nullopt;
        live.erase(live.begin() + long(at));
      }
    } catch (const FormBusy&) {
      ++out.refused;
    }
  }
  if (!report.inconsistentIndexes.empty()) return 13;
  std::ofstream log(dir + "/W" + std::to_string(terminal) + ".TXT");
  log << out.refused << "\n";
  for (auto& [n, v] : out.records) {
    if (v)
      log << n << " " << v->first << " " << v->second << "\n";
    else
      log << n << " -\n";
  }
  return 0;
}

// A walker: both indexes in order, again and again until the writers are done, each walk
// one batch (one lock), reading each record it meets to check the order of the keys.
int runWalker(const std::string& dir) {
  PosixFileSystem files(dir, {});
  testing::StorageReportLog report;
  FormStorage storage(files, report);
  FormDefinition form = readForm(files);
  FormRecords records(files, form, storage.indexes);
  IndexStore& indexes = storage.indexes;
  int walks = 0;
  while (!files.exists("STOP") || walks < 2) {
    try {
      IndexBatch batch(indexes);
      for (int field : {1, 2}) {
        const std::string& file = field == 1 ? kNames : kAmounts;
        int k = form.fields[field].length;
        indexes.rewindIndex(file, k);
        std::string previous;
        double previousAmount = -1;
        int64_t delivered = 0;
        int32_t slots = records.recordCount();
        Record r;
        while (int32_t n = indexes.nextEntry(file, k, " ", false)) {
          if (++delivered > slots) return 20;                      // more entries than records: a loop
          if (records.readRecord(n, r) != kLiveRecord) return 21;  // a deleted record in the index
          if (field == 1) {
            std::string key = upperCase(r.values[0]);
            if (key < previous) return 22;
            previous = key;
          } else {
            double amount = storedNumber(r.values[1]).value_or(-1);
            if (amount < previousAmount) return 22;
            previousAmount = amount;
          }
        }
      }
      ++walks;
    } catch (const FormBusy&) {
      // Refused for a while: walk again.
    }
    if (!report.inconsistentIndexes.empty()) return 23;
  }
  return walks > 0 ? 0 : 24;
}

pid_t start(const std::function<int()>& work) {
  pid_t pid = ::fork();
  if (pid == 0) {
    int code = 30;
    try {
      code = work();
    } catch (...) {
    }
    ::_exit(code);
  }
  return pid;
}

int finished(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

void runSeed(unsigned seed) {
  testing::TempDirectory dir;
  PosixFileSystem files(dir.path(), {});
  writeForm(files);
  std::vector<pid_t> walkers, writers;
  for (int w = 0; w < kWalkers; ++w) walkers.push_back(start([&] { return runWalker(dir.path()); }));
  for (int t = 1; t <= kWriters; ++t) writers.push_back(start([&, t] { return runWriter(dir.path(), t, seed); }));
  for (size_t i = 0; i < writers.size(); ++i) EXPECT_EQ(finished(writers[i]), 0) << "writer " << i + 1;
  files.writeWholeFile("STOP", "");
  for (size_t i = 0; i < walkers.size(); ++i) EXPECT_EQ(finished(walkers[i]), 0) << "walker " << i + 1;

  // Every record of the file is one writer's, as its last successful operation left it.
  FormDefinition form = readForm(files);
  testing::StorageReportLog report;
  IndexStore indexes(files, report);
  FormRecords records(files, form, indexes);
  size_t expected = 0;
  int refused = 0;
  for (int t = 1; t <= kWriters; ++t) {
    std::ifstream log(dir.file("W" + std::to_string(t) + ".TXT"));
    int writerRefused = 0;
    log >> writerRefused;
    refused += writerRefused;
    std::string line;
    std::getline(log, line);
    while (std::getline(log, line)) {
      std::istringstream in(line);
      int32_t n = 0;
      std::string name;
      in >> n >> name;
      ++expected;
      Record r;
      char status = records.readRecord(n, r);
      if (name == "-") {
        EXPECT_EQ(status, kDeletedRecord) << "record " << n;
        continue;
      }
      double amount = 0;
      in >> amount;
      ASSERT_EQ(status, kLiveRecord) << "record " << n;
      EXPECT_EQ(trimRight(r.values[0]), name) << "record " << n;
      EXPECT_EQ(storedNumber(r.values[1]).value_or(-1), amount) << "record " << n;
    }
  }
  EXPECT_EQ(size_t(records.recordCount()), expected) << "a record no successful append made";
  testing::IndexAgreement agreement = testing::compareIndexes(files, form);
  EXPECT_TRUE(agreement.agrees()) << agreement.describe();
  ::testing::Test::RecordProperty("refused", refused);
}

TEST(TerminalsConcurrency, FourWritersAndTwoWalkersLoseAndCorruptNothing) {
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    runSeed(seed);
  }
}

}  // namespace
}  // namespace kl
