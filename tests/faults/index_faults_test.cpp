// Single index changes that each write several nodes, stopped at every change. A full
// disk leaves the index exactly as before or after the change; a crash loses no entry
// and adds none but the new one.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "main/storage/index_store.h"
#include "platform/bytes.h"
#include "tests/faults/fault_loop.h"
#include "tests/faults/store_checks.h"
#include "tests/storage/index_test_support.h"

namespace kl {
namespace {

using testing::FaultKind;
using testing::IndexFixture;

// The key is written here without padding; the test pads it to the key length of the case.
struct Change {
  char kind;  // i insert, a append, d delete
  std::string key;
  int32_t record;
};

struct IndexCase {
  const char* name;
  int k;
  std::function<void(IndexFixture&)> setup;
  Change last;
};
void PrintTo(const IndexCase& c, std::ostream* os) { *os << c.name; }

// Puts records 1 to the given count under the one key X, so that they share a group, by way of
// append or insert as the case needs.
void sameKey(IndexFixture& ix, int records, bool appended) {
  for (int r = 1; r <= records; ++r) appended ? ix.append("X", r) : ix.insert("X", r);
}

const IndexCase kCases[] = {
    {"rootSplit",
     1,
     [](IndexFixture& ix) {
       // The letter doubles as the record number, 66 for B up to 82 for R. These 17 keys leave A,
       // with record 1, to come in as the 18th and in front of them.
       for (char c = 'B'; c <= 'R'; ++c) ix.insert(std::string(1, c), c);
     },
     {'i', "A", 1}},
    {"leafSplit",
     3,
     [](IndexFixture& ix) {
       // Two-digit numbers keep key order and record order the same, so K36 lands behind the 26
       // keys K10 to K35.
       for (int r = 10; r <= 35; ++r) ix.insert("K" + std::to_string(r), r);
     },
     {'i', "K36", 36}},
    {"newGroup", 2, [](IndexFixture& ix) { ix.insert("AB", 4); }, {'i', "AB", 2}},
    {"duplicateRootSplit", 1, [](IndexFixture& ix) { sameKey(ix, 17, false); }, {'i', "X", 18}},
    {"appendUnderNewRoot", 1, [](IndexFixture& ix) { sameKey(ix, 17, true); }, {'a', "X", 18}},
    {"appendBesideFullLeaf", 1, [](IndexFixture& ix) { sameKey(ix, 35, true); }, {'a', "X", 36}},
    {"deleteInGroup", 1, [](IndexFixture& ix) { sameKey(ix, 20, true); }, {'d', "X", 7}},
};

using Entries = std::vector<std::pair<std::string, int32_t>>;

// Reads the entries from the raw bytes of the index file and adds any damage found in the tree to
// faults, leaving the caller to decide what is tolerable.
Entries entriesOf(const std::string& bytes, int k, std::vector<std::string>& faults) {
  Entries out;
  for (const testing::IndexEntry& e : testing::liveIndexEntries(bytes, k, 'T', faults))
    out.emplace_back(e.key, e.record);
  return out;
}

class IndexFaults : public ::testing::TestWithParam<std::tuple<IndexCase, FaultKind>> {};

TEST_P(IndexFaults, LoseNoEntry) {
  const auto& c = std::get<0>(GetParam());
  const auto kind = std::get<1>(GetParam());
  IndexFixture ix(c.k, 'T');
  c.setup(ix);
  const std::string before = ix.bytes();
  std::string key = padText(c.last.key, static_cast<size_t>(c.k));
  // Taking the store as a parameter lets the same change run once undisturbed and then against the
  // store that faults. Inserts pass key and record number joined, a delete passes them apart.
  auto change = [&, last = c.last](IndexStore& indexes) {
    if (last.kind == 'd')
      indexes.deleteKey(ix.file, ix.k, key, last.record, 'T');
    else if (last.kind == 'a')
      indexes.insertAppendedKey(ix.file, ix.k, key + longBytes(last.record), 'T');
    else
      indexes.insertKey(ix.file, ix.k, key + longBytes(last.record), 'T');
  };
  // This undisturbed run yields the entries the finished change must leave; the loop later puts
  // the bytes saved in before back.
  change(ix.indexes);
  std::vector<std::string> faults;
  const Entries old = entriesOf(before, c.k, faults), now = entriesOf(ix.bytes(), c.k, faults);
  // Both trees must be sound here, or damage seen later could not be blamed on a stop.
  ASSERT_TRUE(faults.empty());

  testing::FaultLoop loop;
  loop.prepare = [&] { ix.system.dir.write(ix.file, before); };
  loop.operation = [&](FileSystem& files) {
    IndexStore indexes(files, ix.report);
    change(indexes);
  };
  loop.check = [&](const testing::FaultRun&) {
    std::vector<std::string> tree;
    Entries left = entriesOf(ix.bytes(), c.k, tree);
    if (kind == FaultKind::DiskFull) {
      // The message is evaluated only when the expectation fails, so front() is not called on an
      // empty list.
      EXPECT_TRUE(tree.empty()) << tree.front();
      EXPECT_TRUE(left == old || left == now) << "the index holds neither the old nor the new entries";
      return;
    }
    // A split cut short may show entries twice (out of order), never lose one.
    for (const std::string& t : tree) EXPECT_NE(t.find("out of order"), std::string::npos) << t;
    // A stopped delete may or may not have removed its own record, so that one is exempt: in
    // deleteInGroup record 7 may be gone, while the other 19 must still be found.
    for (const auto& e : old) {
      if (c.last.kind != 'd' || e.second != c.last.record) {
        EXPECT_NE(std::find(left.begin(), left.end(), e), left.end()) << "lost record " << e.second;
      }
    }
    for (const auto& e : left)
      EXPECT_TRUE(std::find(old.begin(), old.end(), e) != old.end() ||
                  std::find(now.begin(), now.end(), e) != now.end())
          << "an entry neither before nor after: record " << e.second;
  };
  EXPECT_GT(testing::runFaultLoop(ix.system.files, kind, loop), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, IndexFaults, testing::everyFault(kCases), testing::FaultCaseName());

}  // namespace
}  // namespace kl
