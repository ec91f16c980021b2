// Inserts into the directory files, stopped at every change. Whatever is left, the next
// start's recovery (a non-empty safety copy replaces its directory file) gives the
// directory as it was or with the new entry; PROC.DIR, which has no safety copy, stays
// sorted and complete, at worst with one entry twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "main/storage/directory_files.h"
#include "main/storage/directory_insert.h"
#include "main/storage/recover_interrupted_work.h"
#include "platform/posix_file_system.h"
#include "tests/faults/fault_loop.h"
#include "tests/faults/store_checks.h"
#include "tests/support/storage_report_log.h"
#include "tests/support/temp_directory.h"

namespace kl {
namespace {

using testing::FaultKind;

struct DirectoryCase {
  const char* name;
  std::string_view file;
  int recordLength;
  int entries;        // in the file before the insert: titles T1000, T1002, ...
  const char* title;  // of the new entry
};
// Makes a failing test print the case's name instead of the raw bytes of the struct.
void PrintTo(const DirectoryCase& c, std::ostream* os) { *os << c.name; }

// The existing titles all begin with T, so A goes before them and Z after them. With 400 entries
// they run from T1000 to T1798, and T1401 falls between T1400 and T1402, with 201 entries before
// it and 199 after.
const DirectoryCase kCases[] = {
    {"formsFirstEntry", kFormDirectory, FormDirectoryEntry::kLength, 0, "T1001"},
    {"formsAtTheFront", kFormDirectory, FormDirectoryEntry::kLength, 400, "A"},  // three blocks move
    {"formsInTheMiddle", kFormDirectory, FormDirectoryEntry::kLength, 400, "T1401"},
    {"choiceListsAtTheEnd", kChoiceDirectory, ChoiceDirectoryEntry::kLength, 50, "Z"},
    {"choiceListsAtTheFront", kChoiceDirectory, ChoiceDirectoryEntry::kLength, 700, "A"},
    {"proceduresAtTheFront", kProcedureDirectory, ProcedureDirectoryEntry::kLength, 700, "A"},
};

// The title appears twice, so T1001 gives "T1001" padded to 20 characters, then "T1001_FILE", then
// blanks up to the record length. A record mixed from two entries therefore equals neither of them
// and is noticed.
std::string entry(const DirectoryCase& c, std::string_view title) {
  std::string bytes(title);
  bytes.resize(20, ' ');
  bytes += std::string(title) + "_FILE";
  bytes.resize(size_t(c.recordLength), ' ');
  return bytes;
}

// Being a set, the result hides an entry that is there twice, which is allowed for PROC.DIR. A
// tail shorter than one record is left out.
std::set<std::string> records(std::string_view bytes, int length) {
  std::set<std::string> out;
  for (size_t at = 0; at + size_t(length) <= bytes.size(); at += size_t(length))
    out.insert(std::string(bytes.substr(at, size_t(length))));
  return out;
}

class DirectoryFaults : public ::testing::TestWithParam<std::tuple<DirectoryCase, FaultKind>> {
 protected:
  // Must stay before disk, whose initializer takes the path from it.
  testing::TempDirectory dir;
  PosixFileSystem disk{dir.path(), {}};
};

TEST_P(DirectoryFaults, LeaveWhatRecoveryNeeds) {
  const auto& c = std::get<0>(GetParam());
  const auto kind = std::get<1>(GetParam());
  std::string before;
  for (int i = 0; i < c.entries; ++i) before += entry(c, "T" + std::to_string(1000 + 2 * i));
  const std::string added = entry(c, c.title);
  std::optional<std::string> copy = safetyCopyName(c.file);
  // The check below chooses its demands by whether there is a copy, so this pins down that only
  // the procedure directory goes without one.
  ASSERT_EQ(copy.has_value(), c.file != kProcedureDirectory);

  // The same insert runs on the plain disk for the expected result and on the failing one in the
  // loop.
  auto insert = [&](FileSystem& files) { insertDirectoryEntry(files, c.file, c.recordLength, kTitleLength, 0, added); };
  disk.writeWholeFile(c.file, before);
  insert(disk);
  const std::string after = disk.readWholeFile(c.file);
  // An insert that was not disturbed must leave no safety copy, or the next recovery would have
  // something to put back.
  ASSERT_FALSE(copy && disk.exists(*copy));

  testing::FaultLoop loop;
  loop.prepare = [&] {
    // Everything goes, not just the directory file: a safety copy left by the previous run would
    // otherwise be recovered into this one.
    for (const DirectoryEntry& e : disk.find("*")) disk.remove(e.name);
    disk.writeWholeFile(c.file, before);
  };
  loop.operation = insert;
  loop.check = [&](const testing::FaultRun&) {
    testing::StorageReportLog report;
    FormStorage storage(disk, report);
    // Recovery comes before the file is read, since with a safety copy the directory itself may be
    // half written until then.
    recoverInterruptedWork(storage);
    // The message is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(report.events.empty()) << report.events.front();
    std::string left = disk.readWholeFile(c.file);
    if (copy) {
      EXPECT_TRUE(left == before || left == after) << "the recovered directory is neither the old nor the new one";
      return;
    }
    std::vector<std::string> faults = testing::directoryFaults(left, c.recordLength);
    EXPECT_TRUE(faults.empty()) << faults.front();
    std::set<std::string> held = records(left, c.recordLength), wanted = records(before, c.recordLength);
    // The old entries are checked before the new one joins the wanted set, because the new one may
    // rightly be missing. After that, anything held outside the set is damage.
    for (const std::string& r : wanted) EXPECT_TRUE(held.count(r)) << "lost: " << r.substr(0, 20);
    wanted.insert(added);
    for (const std::string& r : held) EXPECT_TRUE(wanted.count(r)) << "a damaged entry: " << r.substr(0, 20);
  };
  testing::runFaultLoop(disk, kind, loop);
}

INSTANTIATE_TEST_SUITE_P(Cases, DirectoryFaults, testing::everyFault(kCases), testing::FaultCaseName());

}  // namespace
}  // namespace kl
