// Thousands of random inserts, appends, deletes and re-inserts over a small set of keys,
// each followed by a check against a model that knows the rules of the file but none of
// its trees: the ordered walks both ways, every search class and the header counts.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "main/storage/index_format.h"
#include "platform/bytes.h"
#include "tests/storage/index_test_support.h"

namespace kl {
namespace {

using Records = std::vector<int32_t>;

// Keys ordered as the file orders them, written out independently of the code.
struct KeyOrder {
  char keyClass;
  bool operator()(const std::string& a, const std::string& b) const {
    if (keyClass == 'N') return getDouble(a, 0) < getDouble(b, 0);
    return upperCase(a) < upperCase(b);  // std::string compares bytes unsigned
  }
};

// What one key holds: nothing yet, one record, a deleted single entry, or a group with
// a flag per record number.
struct KeyState {
  enum { Absent, Single, Deleted, Group } kind = Absent;
  int32_t record = 0;
  std::map<int32_t, bool> group;  // record -> live
  int live = 0;
};

class IndexModel {
 public:
  explicit IndexModel(char keyClass) : keys_(KeyOrder{keyClass}) {}

  void insert(const std::string& key, int32_t r) {
    KeyState& s = keys_[key];
    ++liveEntries;
    switch (s.kind) {
      case KeyState::Absent:
      case KeyState::Deleted:  // re-used without changing the deleted count
        s.kind = KeyState::Single;
        s.record = r;
        return;
      case KeyState::Single:
        s.kind = KeyState::Group;
        s.group = {{s.record, true}, {r, true}};
        s.live = 2;
        return;
      case KeyState::Group:
        if (s.group.count(r) && !s.group[r]) --deletedEntries;
        s.group[r] = true;
        ++s.live;
        return;
    }
  }

  void remove(const std::string& key, int32_t r) {
    KeyState& s = keys_.at(key);
    --liveEntries;
    ++deletedEntries;
    if (s.kind == KeyState::Single) {
      s.kind = KeyState::Deleted;
      return;
    }
    s.group[r] = false;
    if (--s.live == 0) s.kind = KeyState::Deleted;
  }

  // The live records of each key, keys in order.
  std::vector<std::pair<std::string, Records>> contents() const {
    std::vector<std::pair<std::string, Records>> out;
    for (const auto& [key, s] : keys_) {
      Records rs;
      if (s.kind == KeyState::Single) rs.push_back(s.record);
      if (s.kind == KeyState::Group)
        for (auto [r, live] : s.group)
          if (live) rs.push_back(r);
      if (!rs.empty()) out.emplace_back(key, rs);
    }
    return out;
  }

  int32_t liveEntries = 0, deletedEntries = 0;

 private:
  std::map<std::string, KeyState, KeyOrder> keys_;
};

struct ModelCase {
  char keyClass;
  unsigned seed;
  int steps;
};
void PrintTo(const ModelCase& c, std::ostream* os) { *os << c.keyClass << c.seed; }

class IndexModelTest : public ::testing::TestWithParam<ModelCase> {};

TEST_P(IndexModelTest, RandomChangesKeepEveryWalkAndSearchRight) {
  const ModelCase& c = GetParam();
  const int k = c.keyClass == 'N' ? 8 : 2;
  testing::IndexFixture ix(k, c.keyClass);
  IndexModel model(c.keyClass);
  std::mt19937 random(c.seed);
  auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };

  // Three keys take half the records, so their duplicate trees split; forty more make
  // the key tree split.
  auto randomKey = [&]() -> std::string {
    bool hot = pick(2) == 0;
    size_t n = hot ? pick(3) : 3 + pick(40);
    if (c.keyClass == 'N') {
      if (n == 1) return std::string(8, ' ');
      return doubleBytes(n == 0 ? 0.0 : static_cast<double>(n) - 20.5);
    }
    std::string key = {static_cast<char>('a' + n % 8), static_cast<char>('a' + n / 8)};
    for (char& ch : key)
      if (pick(2)) ch = static_cast<char>(ch - 32);  // any letter case: one key
    return key;
  };

  std::map<int32_t, std::string> live;                // record -> key
  std::vector<std::pair<int32_t, std::string>> dead;  // deleted (record, key)
  int32_t maxRecord = 0;

  for (int step = 1; step <= c.steps; ++step) {
    size_t op = pick(100);
    std::string what;
    if (op < 35 || live.empty()) {
      int32_t r = ++maxRecord;
      std::string key = randomKey();
      ix.append(key, r);
      model.insert(key, r);
      live[r] = key;
      what = "append";
    } else if (op < 50) {
      int32_t r = ++maxRecord;
      std::string key = randomKey();
      ix.insert(key, r);
      model.insert(key, r);
      live[r] = key;
      what = "insert";
    } else if (op < 78) {
      auto it = std::next(live.begin(), static_cast<long>(pick(live.size())));
      ASSERT_TRUE(ix.remove(it->second, it->first)) << "step " << step;
      model.remove(it->second, it->first);
      dead.emplace_back(it->first, it->second);
      live.erase(it);
      what = "delete";
    } else if (!dead.empty()) {
      size_t i = pick(dead.size());
      auto [r, key] = dead[i];
      dead.erase(dead.begin() + static_cast<long>(i));
      if (pick(2)) key = randomKey();  // a rewrite that changed the value
      ix.insert(key, r);
      model.insert(key, r);
      live[r] = key;
      what = "re-insert";
    }
    SCOPED_TRACE("step " + std::to_string(step) + " " + what);

    // Checks read the file afresh, through one batch so that they stay quick.
    IndexBatch batch(ix.indexes);
    auto contents = model.contents();
    Records all, unique, uniqueBackward;
    for (const auto& [key, rs] : contents) {
      all.insert(all.end(), rs.begin(), rs.end());
      unique.push_back(rs.front());
    }
    for (auto it = contents.rbegin(); it != contents.rend(); ++it) uniqueBackward.push_back(it->second.back());
    ASSERT_EQ(ix.walkForward(), all);
    ASSERT_EQ(ix.walkBackward(), Records(all.rbegin(), all.rend()));
    ASSERT_EQ(ix.walkForward("U"), unique);
    ASSERT_EQ(ix.walkBackward("U"), uniqueBackward);

    // An exact search of one present key and of one that may be absent.
    std::string probe = randomKey();
    Records expected;
    for (const auto& [key, rs] : contents)
      if (!KeyOrder{c.keyClass}(key, probe) && !KeyOrder{c.keyClass}(probe, key)) expected = rs;
    ASSERT_EQ(ix.searchAll(probe, c.keyClass == 'N' ? 'N' : 'E'), expected);
    if (!contents.empty()) {
      const auto& [key, rs] = contents[pick(contents.size())];
      ASSERT_EQ(ix.searchAll(key, c.keyClass == 'N' ? 'N' : 'E'), rs);
      if (c.keyClass == 'T') {
        std::string prefix(1, key[0]);
        Records starting;
        for (const auto& [other, records] : contents)
          if (upperCase(other.substr(0, 1)) == upperCase(prefix))
            starting.insert(starting.end(), records.begin(), records.end());
        ASSERT_EQ(ix.searchAll(prefix, 'T'), starting);
      }
    }

    testing::IndexImage image = ix.image();
    ASSERT_EQ(image.liveEntries(), model.liveEntries);
    ASSERT_EQ(image.deletedEntries(), model.deletedEntries);
    ASSERT_EQ(image.size(), 99u + static_cast<size_t>(image.lastNode() + 1) * static_cast<size_t>(image.nodeSize()));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, IndexModelTest,
                         ::testing::Values(ModelCase{'T', 1, 3000}, ModelCase{'T', 2, 3000}, ModelCase{'N', 3, 2000}),
                         [](const auto& info) {
                           return std::string(1, info.param.keyClass) + std::to_string(info.param.seed);
                         });

}  // namespace
}  // namespace kl
