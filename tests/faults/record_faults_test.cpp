// Appends, rewrites and deletes of a record in a form with two indexes, stopped at every
// change they make. After a full disk the data file and both indexes agree and hold the
// form as it was or as it became; after a crash nothing else is lost and no index names a
// record for a value it does not hold.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "main/storage/field_values.h"
#include "main/storage/form_records.h"
#include "main/storage/index_store.h"
#include "main/storage/sequence_counter.h"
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
using testing::FaultRun;

// NAME TEXT 4 and AMOUNT FIXED POINT 8 are indexed, NOTE TEXT 6 is not: short keys, so
// that a few records fill nodes and make the trees split.
std::string definitionBytes() {
  testing::DefinitionSpec spec;
  spec.fields = {{.name = "NAME", .length = 4, .indexed = "Yes"},
                 {.name = "AMOUNT", .type = "FIXED POINT", .length = 8, .indexed = "Yes", .decimals = "2"},
                 {.name = "NOTE", .length = 6}};
  return spec.bytes();
}

// The form's files on disk and the code that writes them.
struct Store {
  explicit Store(FileSystem& files) : files(files), indexes(files, report) {
    form = *FormDefinition::read(files, "", "CUSTOMER", FormLoadSettings{}).form;
  }

  Record record(std::string_view name, double amount, std::string_view note = "") {
    Record r = blankRecord(form);
    r.values = {textValue(name, form.fields[1]), numberValue(amount), textValue(note, form.fields[3])};
    return r;
  }
  Record read(int32_t n) {
    FormRecords records(files, form, indexes);
    Record r;
    records.readRecord(n, r);
    return r;
  }
  void append(std::string_view name, double amount) {
    FormRecords records(files, form, indexes);
    Record r = record(name, amount);
    records.appendRecord(r);
  }

  FileSystem& files;
  testing::StorageReportLog report;
  IndexStore indexes;
  FormDefinition form;
};

struct RecordCase {
  const char* name;
  std::function<void(Store&)> setup;      // the records before the operation
  std::function<void(Store&)> operation;  // one record write
};
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

std::string name(int i) { return std::string(1, char('A' + i % 26)) + std::to_string(i / 26); }
void distinctNames(Store& s, int count) {
  for (int i = 0; i < count; ++i) s.append(name(i * 7 % count), i);
}
void sameAmount(Store& s, int count) {
  for (int i = 0; i < count; ++i) s.append(name(i), 5);
}
void appendRecord(Store& s, std::string_view n, double amount) {
  FormRecords records(s.files, s.form, s.indexes);
  Record r = s.record(n, amount, "new");
  records.appendRecord(r);
}
void rewriteRecord(Store& s, int32_t number, std::optional<std::string> n, std::optional<double> amount) {
  FormRecords records(s.files, s.form, s.indexes);
  Record r = s.read(number);
  if (n) r.values[0] = textValue(*n, s.form.fields[1]);
  if (amount) r.values[1] = numberValue(*amount);
  r.values[2] = textValue("edited", s.form.fields[3]);
  records.rewriteRecord(number, r);
}
void deleteRecord(Store& s, int32_t number) {
  FormRecords records(s.files, s.form, s.indexes);
  records.deleteRecord(number);
}

const RecordCase kCases[] = {
    {"appendIntoLeaves", [](Store& s) { distinctNames(s, 5); }, [](Store& s) { appendRecord(s, "C9", 2); }},
    // The 18th name splits the root of NAME; the amount joins record 3's into a group.
    {"appendSplittingTheRoot", [](Store& s) { distinctNames(s, 17); }, [](Store& s) { appendRecord(s, "ZZ", 3); }},
    {"appendSplittingALeaf", [](Store& s) { distinctNames(s, 34); }, [](Store& s) { appendRecord(s, "B9", 40); }},
    {"appendIntoAFullGroup", [](Store& s) { sameAmount(s, 31); }, [](Store& s) { appendRecord(s, "Q", 5); }},
    {"rewriteBothKeys", [](Store& s) { distinctNames(s, 34); }, [](Store& s) { rewriteRecord(s, 7, "A9", 99); }},
    {"rewriteOneKey", [](Store& s) { sameAmount(s, 6); }, [](Store& s) { rewriteRecord(s, 2, std::nullopt, 7); }},
    {"rewriteIntoAFullGroup",
     [](Store& s) {
       sameAmount(s, 31);
       s.append("X", 1);
     },
     [](Store& s) { rewriteRecord(s, 32, std::nullopt, 5); }},
    {"rewriteADeletedRecord",
     [](Store& s) {
       distinctNames(s, 17);
       deleteRecord(s, 4);
     },
     [](Store& s) { rewriteRecord(s, 4, std::nullopt, std::nullopt); }},
    {"deleteFromAGroup", [](Store& s) { sameAmount(s, 20); }, [](Store& s) { deleteRecord(s, 7); }},
    {"deleteTheLastOfAGroup",
     [](Store& s) {
       sameAmount(s, 2);
       deleteRecord(s, 2);
     },
     [](Store& s) { deleteRecord(s, 1); }},
};

// The form's files on a real disk.
class FormOnDisk {
 protected:
  testing::TempDirectory dir;
  PosixFileSystem disk{dir.path(), {}};
};

class RecordFaults : public FormOnDisk, public ::testing::TestWithParam<std::tuple<RecordCase, FaultKind>> {};

TEST_P(RecordFaults, LeaveDataAndIndexesInStep) {
  const auto& c = std::get<0>(GetParam());
  const auto kind = std::get<1>(GetParam());
  disk.writeWholeFile("CUSTOMER.DEF", definitionBytes());
  disk.writeWholeFile("CUSTOMER.PPR", std::string(100, 'p'));
  {
    Store s(disk);
    c.setup(s);
  }
  const auto before = testing::directoryFiles(disk);
  {
    Store s(disk);
    c.operation(s);
  }
  const std::string afterData = disk.readWholeFile("CUSTOMER.DAT");
  ASSERT_TRUE(testing::compareIndexes(disk, Store(disk).form).agrees());
  // The records the operation writes: those whose bytes it changes.
  std::set<int32_t> written;
  const size_t length = size_t(Store(disk).form.recordLength);
  for (size_t at = 0; at < afterData.size(); at += length)
    if (before.at("CUSTOMER.DAT").compare(at, length, afterData, at, length) != 0)
      written.insert(int32_t(at / length + 1));

  testing::FaultLoop loop;
  loop.prepare = [&] { testing::restoreDirectoryFiles(disk, before); };
  size_t inconsistencies = 0;
  loop.operation = [&](FileSystem& files) {
    Store s(files);
    try {
      c.operation(s);
    } catch (...) {
      inconsistencies = s.report.inconsistentIndexes.size();
      throw;
    }
    inconsistencies = s.report.inconsistentIndexes.size();
  };
  loop.check = [&](const FaultRun&) {
    Store s(disk);
    const std::string data = disk.readWholeFile("CUSTOMER.DAT");
    const std::string& oldData = before.at("CUSTOMER.DAT");
    // Undone, an appended record stays behind as a deleted one.
    std::string appendUndone =
        afterData.size() > oldData.size() ? oldData + "D" + afterData.substr(oldData.size() + 1) : oldData;
    EXPECT_TRUE(data == oldData || data == afterData || (kind == FaultKind::DiskFull && data == appendUndone))
        << "the data file holds neither the old nor the new records";
    int32_t records = static_cast<int32_t>(data.size() / size_t(s.form.recordLength));
    EXPECT_GE(readSequenceCounter(disk, "CUSTOMER.DEF") - 1, records) << "a sequence number was given twice";
    testing::IndexAgreement agreement = testing::compareIndexes(disk, s.form);
    if (kind == FaultKind::DiskFull) {
      EXPECT_TRUE(agreement.agrees()) << agreement.describe();
      EXPECT_EQ(inconsistencies, 0u) << "the undo met an inconsistent index";
      return;
    }
    // A crash may leave the written record without keys, and a split cut short may show
    // entries twice; it never loses another record's key nor names a record wrongly.
    EXPECT_TRUE(agreement.stale.empty()) << agreement.describe();
    for (const std::string& m : agreement.missing)
      EXPECT_TRUE(written.count(std::stoi(m.substr(m.rfind('#') + 1)))) << "lost: " << m;
    for (const std::string& t : agreement.tree) EXPECT_NE(t.find("out of order"), std::string::npos) << t;
  };
  int stopped = testing::runFaultLoop(disk, kind, loop);
  EXPECT_GT(stopped, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, RecordFaults, testing::everyFault(kCases), testing::FaultCaseName());

// What an import does to a form it holds alone: appends into groups and splits, deletes
// and a rewrite, in one batch, whose header counts an exclusive batch writes at its end.
void importLikeBatch(Store& s, BatchAccess access) {
  IndexBatch batch(s.indexes, access);
  FormRecords records(s.files, s.form, s.indexes);
  for (int i = 0; i < 20; ++i) {
    Record r = s.record(name(40 + i * 7 % 20), i % 4);
    records.appendRecord(r);
  }
  for (int32_t n : {3, 14, 20, 27}) records.deleteRecord(n);
  Record r;
  records.readRecord(9, r);
  r.values[0] = textValue("A0", s.form.fields[1]);
  records.rewriteRecord(9, r);
  batch.finish();
}

class BatchFaults : public FormOnDisk, public ::testing::TestWithParam<FaultKind> {};

TEST_P(BatchFaults, LeaveSoundTreesWhoseCountsAPackCorrects) {
  const FaultKind kind = GetParam();
  disk.writeWholeFile("CUSTOMER.DEF", definitionBytes());
  {
    Store s(disk);
    distinctNames(s, 12);
  }
  const auto before = testing::directoryFiles(disk);
  {
    Store s(disk);
    importLikeBatch(s, BatchAccess::Shared);
  }
  const auto after = testing::directoryFiles(disk);
  testing::restoreDirectoryFiles(disk, before);
  {
    Store s(disk);
    importLikeBatch(s, BatchAccess::Exclusive);
  }
  ASSERT_EQ(testing::directoryFiles(disk), after) << "an exclusive batch ends with other bytes than a shared one";
  std::set<int32_t> written;  // the records the batch writes
  const std::string& oldData = before.at("CUSTOMER.DAT");
  const std::string& newData = after.at("CUSTOMER.DAT");
  const size_t length = size_t(Store(disk).form.recordLength);
  for (size_t at = 0; at < newData.size(); at += length)
    if (at >= oldData.size() || oldData.compare(at, length, newData, at, length) != 0)
      written.insert(int32_t(at / length + 1));

  testing::FaultLoop loop;
  loop.prepare = [&] { testing::restoreDirectoryFiles(disk, before); };
  loop.operation = [&](FileSystem& files) {
    Store s(files);
    importLikeBatch(s, BatchAccess::Exclusive);
  };
  loop.check = [&](const FaultRun&) {
    Store s(disk);
    const std::string data = disk.readWholeFile("CUSTOMER.DAT");
    int32_t records = static_cast<int32_t>(data.size() / length);
    EXPECT_GE(readSequenceCounter(disk, "CUSTOMER.DEF") - 1, records) << "a sequence number was given twice";
    testing::IndexAgreement agreement = testing::compareIndexes(disk, s.form);
    if (kind == FaultKind::DiskFull) {
      EXPECT_TRUE(agreement.agrees()) << agreement.describe();
    } else {
      EXPECT_TRUE(agreement.stale.empty()) << agreement.describe();
      for (const std::string& m : agreement.missing)
        EXPECT_TRUE(written.count(std::stoi(m.substr(m.rfind('#') + 1)))) << "lost: " << m;
      for (const std::string& t : agreement.tree) EXPECT_NE(t.find("out of order"), std::string::npos) << t;
    }
    // The program goes on after a full disk: the counts held back are on the disk, unless
    // writing them was what failed.
    bool countsMayLag = kind == FaultKind::Crash || data == newData;
    int32_t liveRecords = 0;
    for (size_t at = 0; at < data.size(); at += length) liveRecords += data[at] == kLiveRecord;
    for (int f = 1; f <= 2; ++f) {
      const FieldDescriptor& field = s.form.fields[f];
      std::string file = trimRight(field.indexFile);
      std::vector<std::string> faults;
      size_t live = testing::liveIndexEntries(disk.readWholeFile(file), field.length, field.keyClass, faults).size();
      if (!countsMayLag) {
        EXPECT_EQ(getLong(disk.readWholeFile(file), 4), int32_t(live)) << file;
      }
      // Every reader takes the tree as it is, and a pack counts afresh.
      s.indexes.rewindIndex(file, field.length);
      while (s.indexes.nextEntry(file, field.length, " ", false)) {
      }
      s.indexes.buildIndex("CUSTOMER", s.form.recordLength, field.length, field.offset, f, field.name, field.keyClass);
      EXPECT_EQ(getLong(disk.readWholeFile(file), 4), liveRecords) << file;
    }
    EXPECT_TRUE(s.report.inconsistentIndexes.empty());
  };
  EXPECT_GT(testing::runFaultLoop(disk, kind, loop, 2000), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BatchFaults, ::testing::Values(FaultKind::DiskFull, FaultKind::Crash),
                         [](const ::testing::TestParamInfo<FaultKind>& info) {
                           return info.param == FaultKind::DiskFull ? std::string("DiskFull") : std::string("Crash");
                         });

}  // namespace
}  // namespace kl
