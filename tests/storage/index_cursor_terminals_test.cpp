// A walk of one terminal while another terminal changes the index under it: many inserts
// around the walk's place (node splits, new levels) and a delete of the very entry the walk
// stands on. The walk goes on from its place, found again by key and record number: it
// delivers every live entry after that place exactly once and in order, none before it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "main/storage/form_storage.h"
#include "platform/bytes.h"
#include "platform/posix_file_system.h"
#include "tests/support/storage_terminal.h"
#include "tests/support/temp_directory.h"

namespace kl {
namespace {

using Terminal = testing::StorageTerminal;

using Entry = std::pair<int, int32_t>;  // key number, record

struct WalkCase {
  const char* name;
  char keyClass;
  bool forward;
  // The walker's steps in a batch each, before and after the other terminal's changes:
  // most of them are steps inside a node, whose anchor is completed only when the batch ends.
  bool inBatches = false;
};

class IndexCursorTerminals : public ::testing::TestWithParam<WalkCase> {
 protected:
  std::string keyOf(int i) const {
    if (GetParam().keyClass == 'N') return doubleBytes(i);
    char text[8];
    std::snprintf(text, sizeof text, "K%03d", i);
    return text;
  }
  int k() const { return GetParam().keyClass == 'N' ? 8 : 4; }

  void insert(Terminal& t, int i) {
    ++record_;
    t.storage.indexes.insertKey(file_, k(), keyOf(i) + longBytes(record_), GetParam().keyClass);
    live_.insert({i, record_});
    byRecord_[record_] = {i, record_};
  }
  void remove(Terminal& t, const Entry& e) {
    ASSERT_TRUE(t.storage.indexes.formLocks());
    t.storage.indexes.deleteKey(file_, k(), keyOf(e.first), e.second, GetParam().keyClass);
    live_.erase(e);
  }
  // One step of the walk; the entry delivered, or nothing at the end.
  std::optional<Entry> step(Terminal& t) {
    IndexStore& x = t.storage.indexes;
    int32_t r = GetParam().forward ? x.nextEntry(file_, k(), " ", false) : x.previousEntry(file_, k(), " ", false);
    if (r == 0) return std::nullopt;
    return byRecord_.at(r);
  }

  testing::TempDirectory dir_;
  std::string file_ = "CUSTOMER.1";
  int32_t record_ = 0;
  std::set<Entry> live_;
  std::map<int32_t, Entry> byRecord_;
};

TEST_P(IndexCursorTerminals, AWalkGoesOnFromItsPlaceAfterAnotherTerminalsChanges) {
  const WalkCase& c = GetParam();
  Terminal walker(dir_.path()), writer(dir_.path());
  for (int i = 0; i < 300; i += 3) {
    insert(writer, i);
    // Two records a key: duplicate groups; in batches for one key in four only, so that
    // the walk's place when its batch ends is a step inside a key node.
    if (!c.inBatches || i % 12 == 3) insert(writer, i);
  }
  IndexStore& x = walker.storage.indexes;
  if (c.forward)
    x.rewindIndex(file_, k(), c.keyClass);
  else
    x.windToEnd(file_, k(), c.keyClass);
  std::optional<Entry> at;
  {
    std::optional<IndexBatch> batch;
    if (c.inBatches) batch.emplace(x);
    for (int n = 0; n < 41; ++n) at = step(walker);
  }
  ASSERT_TRUE(at);

  // The other terminal fills the gaps (hundreds of splits) and deletes the entry the walk
  // stands on and the one it would have delivered next.
  for (int i = 1; i < 300; i += 3) {
    insert(writer, i);
    insert(writer, i + 1);
  }
  Entry following = c.forward ? *live_.upper_bound(*at) : *std::prev(live_.lower_bound(*at));
  remove(writer, *at);
  remove(writer, following);

  std::vector<Entry> expected, delivered;
  for (const Entry& e : live_)
    if (c.forward ? e > *at : e < *at) expected.push_back(e);
  if (!c.forward) std::reverse(expected.begin(), expected.end());
  std::optional<IndexBatch> batch;
  if (c.inBatches) batch.emplace(x);
  while (std::optional<Entry> e = step(walker)) {
    delivered.push_back(*e);
    ASSERT_LE(delivered.size(), live_.size()) << "the walk does not end";
  }
  EXPECT_EQ(delivered, expected);
  EXPECT_TRUE(walker.report.inconsistentIndexes.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, IndexCursorTerminals,
                         ::testing::Values(WalkCase{"textsForward", 'T', true}, WalkCase{"numbersBackward", 'N', false},
                                           WalkCase{"textsBackward", 'T', false}, WalkCase{"numbersForward", 'N', true},
                                           WalkCase{"textsForwardInBatches", 'T', true, true},
                                           WalkCase{"numbersBackwardInBatches", 'N', false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kl
