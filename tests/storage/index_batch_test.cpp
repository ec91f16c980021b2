// Batches keep files open and nodes in memory, yet leave the disk as single operations
// do, and forget what a failed write left in memory. (Single changes stopped at every
// write: tests/faults.)
#include <gtest/gtest.h>

#include <random>

#include "platform/bytes.h"
#include "platform/run_time_error.h"
#include "tests/storage/index_test_support.h"
#include "tests/support/fault_file_system.h"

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

// An index store over a file system that can fail, in the fixture's directory.
struct FailingDisk {
  explicit FailingDisk(IndexFixture& ix) : faults(ix.system.files), indexes(faults, ix.report) {}
  testing::FaultFileSystem faults;
  IndexStore indexes;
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

// The counts an exclusive batch holds back: the disk keeps the old ones until the batch
// ends, the store tells the true ones meanwhile, and the file then ends as a shared batch
// leaves it.
TEST(IndexBatch, AnExclusiveBatchWritesItsCountsAtItsEnd) {
  IndexFixture shared(1, 'T'), exclusive(1, 'T');
  for (IndexFixture* ix : {&shared, &exclusive}) ix->insert("A", 1);
  std::vector<Change> changes = randomChanges(9, 300);
  {
    IndexBatch batch(shared.indexes);
    for (const Change& c : changes) apply(shared, c);
  }
  IndexBatch batch(exclusive.indexes, BatchAccess::Exclusive);
  for (const Change& c : changes) apply(exclusive, c);
  std::optional<IndexHeader> told = exclusive.indexes.indexHeader(exclusive.file, 1);
  ASSERT_TRUE(told);
  EXPECT_EQ(told->liveEntries, shared.image().liveEntries());
  EXPECT_EQ(told->deletedEntries, shared.image().deletedEntries());
  EXPECT_EQ(told->lastNode, exclusive.image().lastNode());
  EXPECT_NE(exclusive.image().liveEntries(), shared.image().liveEntries()) << "the counts were not held back";
  EXPECT_EQ(exclusive.walkForward(), shared.walkForward());
  batch.finish();
  EXPECT_EQ(exclusive.bytes(), shared.bytes());
}

// What a batch keeps of a file is stale once someone else writes it (another terminal);
// after forgetOpenFiles it reads the file again.
TEST(IndexBatch, ForgettingOpenFilesSeesAnotherWriter) {
  IndexFixture ix(1, 'T');
  for (char c = 'A'; c <= 'E'; ++c) ix.insert(std::string(1, c), c);
  IndexBatch batch(ix.indexes);
  EXPECT_EQ(ix.walkForward().size(), 5u);
  IndexStore other(ix.system.files, ix.report);
  other.insertKey(ix.file, 1, "F" + longBytes('F'), 'T');
  EXPECT_EQ(ix.walkForward().size(), 5u) << "the batch reads its own copy";
  ix.indexes.forgetOpenFiles();
  EXPECT_EQ(ix.walkForward(), (Records{'A', 'B', 'C', 'D', 'E', 'F'}));
}

}  // namespace
}  // namespace kl
