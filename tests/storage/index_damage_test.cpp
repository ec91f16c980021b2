// Damaged index files: every operation ends, nothing reads or writes out of bounds, and
// a change that meets the damage reports it and leaves the file as it was.
#include <gtest/gtest.h>

#include <random>

#include "platform/bytes.h"
#include "tests/storage/index_test_support.h"

namespace kl {
namespace {

constexpr int kKey = 2;
constexpr size_t kNode = 17 * (kKey + 9) + 5;

size_t nodeAt(int n) { return 99 + static_cast<size_t>(n) * kNode; }
size_t pointerAt(int n, int i) { return nodeAt(n) + 1 + static_cast<size_t>(i) * (kKey + 9); }

// 60 keys over several levels, and two of them with groups that have split.
std::string soundIndex() {
  testing::IndexFixture ix(kKey, 'T');
  int32_t r = 0;
  for (int i = 0; i < 60; ++i)
    ix.append(std::string{static_cast<char>('a' + i % 20), static_cast<char>('a' + i / 20)}, ++r);
  for (int i = 0; i < 50; ++i) ix.append(i % 2 ? "ka" : "ab", ++r);
  return ix.bytes();
}

// Every operation once, with keys that lead into every part of the file.
void useEverything(testing::IndexFixture& ix) {
  for (const char* mode : {" ", "U", "D"}) {
    ix.walkForward(mode);
    ix.walkBackward(mode);
  }
  for (const char* key : {"a", "ka", "ab", "zz", "", "mb"}) {
    ix.searchAll(key, 'T');
    ix.searchAll(key, 'E');
    ix.indexes.seekKey(ix.file, kKey, key, 'T', false);
    ix.indexes.nextEntry(ix.file, kKey, " ", false);
    ix.indexes.previousEntry(ix.file, kKey, "U", false);
  }
  ix.searchAll(std::string(8, ' '), 'N');
  auto change = [&](auto op) {
    std::string before = ix.bytes();
    size_t reported = ix.report.inconsistentIndexes.size();
    op();
    if (ix.report.inconsistentIndexes.size() > reported) {
      EXPECT_EQ(ix.bytes(), before) << "a reported failure changed the file";
    }
  };
  for (const char* key : {"ab", "ka", "zz", "a ", "mb", "tc"}) {
    change([&] { ix.insert(key, 500); });
    change([&] { ix.append(key, 900); });
    change([&] { ix.remove(key, 61); });
    change([&] { ix.remove(key, 500); });
  }
}

struct Damage {
  const char* name;
  std::vector<std::pair<size_t, std::string>> patches;  // offset, bytes written there
};
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class DamagedIndex : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedIndex, EveryOperationEnds) {
  testing::IndexFixture ix(kKey, 'T');
  std::string bytes = soundIndex();
  for (const auto& [offset, patch] : GetParam().patches) {
    ASSERT_GT(bytes.size(), offset + patch.size());
    bytes.replace(offset, patch.size(), patch);
  }
  ix.system.dir.write(ix.file, bytes);
  useEverything(ix);
}

// The sound index: key nodes 0 (the root) to 5, duplicate trees in nodes 6 to 11; entry 2
// of node 1 is the group of "ab".
const size_t groupData = pointerAt(1, 1) + 5 + kKey;

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedIndex,
    ::testing::Values(Damage{"countByteOfTheRoot", {{nodeAt(0), "\xff"}}},
                      Damage{"countByteOfALeaf", {{nodeAt(1), "\x7f"}}},
                      Damage{"childPastTheEnd", {{pointerAt(0, 0), longBytes(1000)}}},
                      Damage{"negativeChild", {{pointerAt(0, 1), longBytes(-7)}}},
                      Damage{"childIsItself", {{pointerAt(2, 3), longBytes(2)}}},
                      Damage{"circleOfTwo", {{pointerAt(1, 0), longBytes(4)}, {pointerAt(4, 0), longBytes(1)}}},
                      Damage{"everyChildTheSame",
                             {{pointerAt(0, 0), longBytes(1)},
                              {pointerAt(0, 1), longBytes(1)},
                              {pointerAt(0, 2), longBytes(1)},
                              {pointerAt(0, 3), longBytes(1)},
                              {pointerAt(0, 4), longBytes(1)}}},
                      Damage{"groupInAKeyNode", {{groupData, longBytes(2)}}},
                      Damage{"groupInNodeZero", {{groupData, longBytes(0)}}},
                      Damage{"duplicateCountHuge", {{nodeAt(6), integerBytes(30000)}}},
                      Damage{"duplicateChildIntoTheKeyTree", {{nodeAt(6) + 6, longBytes(3)}}},
                      Damage{"lastNodeHuge", {{0, longBytes(0x7fffffff)}}},
                      Damage{"lastNodeNegative", {{0, longBytes(-1)}}}, Damage{"lastNodeZero", {{0, longBytes(0)}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DamagedIndex, RandomlyDamagedFilesNeverHangOrCrash) {
  std::string sound = soundIndex();
  std::mt19937 random(7);
  for (int round = 0; round < 150; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::string bytes = sound;
    int changes = 1 + static_cast<int>(random() % 6);
    for (int c = 0; c < changes; ++c) {
      size_t at = random() % bytes.size();
      // Node numbers that exist are the damage that reaches furthest.
      std::string put =
          random() % 2 ? longBytes(static_cast<int32_t>(random() % 12)) : std::string(1, static_cast<char>(random()));
      bytes.replace(at, std::min(put.size(), bytes.size() - at), put.substr(0, bytes.size() - at));
    }
    if (random() % 5 == 0) bytes.resize(random() % bytes.size());
    testing::IndexFixture ix(kKey, 'T');
    ix.system.dir.write(ix.file, bytes);
    useEverything(ix);
  }
}

}  // namespace
}  // namespace kl
