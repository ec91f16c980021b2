// Batches keep files open and nodes in memory, yet leave the disk as single operations
// do; a disk that fails or stops in the middle of a change loses no entry.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "main/console/system_state.h"
#include "platform/bytes.h"
#include "platform/fault_file_system.h"
#include "platform/run_time_error.h"
#include "tests/storage/index_test_support.h"

namespace kl {
namespace {

using testing::IndexFixture;
using Records = std::vector<int32_t>;

struct Change {
  char kind;  // i insert, a append, d delete
  std::string key;
  int32_t record;
};

void apply(IndexFixture& ix, const Change& c) {
  if (c.kind == 'a') ix.append(c.key, c.record);
  if (c.kind == 'i') ix.insert(c.key, c.record);
  if (c.kind == 'd') ix.remove(c.key, c.record);
}

// Random changes of the kinds record writes make, over few keys.
std::vector<Change> randomChanges(unsigned seed, int count) {
  std::mt19937 random(seed);
  std::vector<Change> out;
  std::vector<std::pair<std::string, int32_t>> live, dead;
  int32_t next = 0;
  for (int i = 0; i < count; ++i) {
    std::string key(1, static_cast<char>('A' + random() % (random() % 2 ? 3 : 26)));
    int op = static_cast<int>(random() % 10);
    if (op < 3 && !live.empty()) {
      size_t at = random() % live.size();
      out.push_back({'d', live[at].first, live[at].second});
      dead.push_back(live[at]);
      live.erase(live.begin() + static_cast<long>(at));
    } else if (op < 5 && !dead.empty()) {
      size_t at = random() % dead.size();
      out.push_back({'i', key, dead[at].second});
      live.emplace_back(key, dead[at].second);
      dead.erase(dead.begin() + static_cast<long>(at));
    } else {
      out.push_back({op < 8 ? 'a' : 'i', key, ++next});
      live.emplace_back(key, next);
    }
  }
  return out;
}

TEST(IndexBatch, LeavesTheSameBytesOnDiskAfterEveryChange) {
  IndexFixture single(1, 'T'), batched(1, 'T');
  IndexBatch batch(batched.indexes);
  int n = 0;
  for (const Change& c : randomChanges(5, 1500)) {
    SCOPED_TRACE("change " + std::to_string(++n));
    apply(single, c);
    apply(batched, c);
    ASSERT_EQ(batched.bytes(), single.bytes());
    ASSERT_EQ(batched.searchAll(c.key, 'E'), single.searchAll(c.key, 'E'));
  }
  EXPECT_EQ(batched.walkBackward(), single.walkBackward());
}

// A system state over a file system that can fail, in the fixture's directory.
struct FailingDisk {
  explicit FailingDisk(IndexFixture& ix) : faults(ix.system.files), state(ix.system.terminal, faults), indexes(state) {}
  FaultFileSystem faults;
  SystemState state;
  IndexFiles indexes;
};

TEST(IndexBatch, FailedWriteIsReadAfreshFromTheDisk) {
  IndexFixture ix(1, 'T');
  FailingDisk disk(ix);
  IndexBatch batch(disk.indexes);
  for (char c = 'A'; c <= 'Q'; ++c) disk.indexes.insertKey(ix.file, 1, std::string(1, c) + longBytes(c), 'T');
  for (int failing = 1; failing <= 3; ++failing) {
    SCOPED_TRACE("failing write " + std::to_string(failing));
    disk.faults.failChange(disk.faults.changes() + failing);
    EXPECT_THROW(disk.indexes.insertKey(ix.file, 1, "Z" + longBytes(90 + failing), 'T'), RunTimeError);
    // The batch holds nothing the disk does not.
    Records inBatch;
    disk.indexes.rewindIndex(ix.file, 1);
    while (int32_t r = disk.indexes.nextEntry(ix.file, 1, " ", false)) inBatch.push_back(r);
    EXPECT_EQ(inBatch, ix.walkForward());
  }
}

// Changes that each write several nodes, as the last step after the fixture's setup.
struct CrashCase {
  const char* name;
  int k;
  std::function<void(IndexFixture&)> setup;
  Change last;
};
void PrintTo(const CrashCase& c, std::ostream* os) { *os << c.name; }

class IndexCrash : public ::testing::TestWithParam<CrashCase> {};

TEST_P(IndexCrash, StoppingAtAnyWriteLosesNoEntry) {
  const CrashCase& c = GetParam();
  IndexFixture ix(c.k, 'T');
  c.setup(ix);
  const std::string before = ix.bytes();
  const Records entries = ix.walkForward();
  for (int64_t writes = 0;; ++writes) {
    SCOPED_TRACE("writes before the stop: " + std::to_string(writes));
    ix.system.dir.write(ix.file, before);
    FailingDisk disk(ix);
    disk.faults.crashAfter(writes);
    bool stopped = false;
    try {
      std::string key = padText(c.last.key, static_cast<size_t>(c.k));
      if (c.last.kind == 'd')
        disk.indexes.deleteKey(ix.file, c.k, key, c.last.record, 'T');
      else if (c.last.kind == 'a')
        disk.indexes.insertAppendedKey(ix.file, c.k, key + longBytes(c.last.record), 'T');
      else
        disk.indexes.insertKey(ix.file, c.k, key + longBytes(c.last.record), 'T');
    } catch (const SimulatedCrash&) {
      stopped = true;
    }
    Records after = ix.walkForward();
    for (int32_t r : entries)
      if (r != c.last.record || c.last.kind != 'd') {
        EXPECT_NE(std::find(after.begin(), after.end(), r), after.end()) << "record " << r << " lost";
      }
    if (!stopped) break;
  }
}

void sameKey(IndexFixture& ix, int records, bool appended) {
  for (int r = 1; r <= records; ++r) appended ? ix.append("X", r) : ix.insert("X", r);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IndexCrash,
    ::testing::Values(
        CrashCase{"rootSplit", 1, [](IndexFixture& ix) { for (char c = 'B'; c <= 'R'; ++c) ix.insert(std::string(1, c), c); }, {'i', "A", 1}},
        CrashCase{"leafSplit", 3,
                  [](IndexFixture& ix) { for (int r = 10; r <= 35; ++r) ix.insert("K" + std::to_string(r), r); }, {'i', "K36", 36}},
        CrashCase{"newGroup", 2, [](IndexFixture& ix) { ix.insert("AB", 4); }, {'i', "AB", 2}},
        CrashCase{"duplicateRootSplit", 1, [](IndexFixture& ix) { sameKey(ix, 17, false); }, {'i', "X", 18}},
        CrashCase{"appendUnderNewRoot", 1, [](IndexFixture& ix) { sameKey(ix, 17, true); }, {'a', "X", 18}},
        CrashCase{"appendBesideFullLeaf", 1, [](IndexFixture& ix) { sameKey(ix, 35, true); }, {'a', "X", 36}},
        CrashCase{"deleteInGroup", 1, [](IndexFixture& ix) { sameKey(ix, 20, true); }, {'d', "X", 7}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kl
