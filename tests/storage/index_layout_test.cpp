// The bytes an index file holds after each kind of change, read back by the layout.
#include <gtest/gtest.h>

#include "main/storage/index_format.h"
#include "platform/bytes.h"
#include "tests/storage/index_test_support.h"

namespace kl {
namespace {

using testing::IndexFixture;

TEST(IndexLayout, NodeAndDuplicateSizesFollowTheKeyLength) {
  struct Case {
    int k, nodeSize, duplicates;
  };
  for (Case c : {Case{8, 294, 31}, Case{10, 328, 35}, Case{20, 498, 53}, Case{40, 838, 91}, Case{1, 175, 17}}) {
    IndexGeometry g = indexGeometry(c.k);
    EXPECT_EQ(g.nodeSize, c.nodeSize) << "k = " << c.k;
    EXPECT_EQ(g.duplicateCapacity, c.duplicates) << "k = " << c.k;
  }
}

TEST(IndexLayout, FirstInsertWritesTheHeaderAndNodeZero) {
  IndexFixture ix(3, 'T');
  ix.insert("Abc", 5);
  std::string node = std::string(1, '\1') + longBytes(0) + '\0' + "Abc" + longBytes(5) + longBytes(0);
  node.resize(17 * 12 + 5, '\0');
  std::string header = longBytes(0) + longBytes(1) + longBytes(0);
  header.resize(99, '\0');
  EXPECT_EQ(ix.bytes(), header + node);
}

struct SplitCase {
  const char* name;
  std::string eighteenth;
  int32_t record;
  std::string left, right;  // nodes 1 and 2 afterwards
  int32_t lastNode;
};
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class RootSplit : public ::testing::TestWithParam<SplitCase> {};

// Keys B..R carry their place in the alphabet as record number.
TEST_P(RootSplit, EighteenthDistinctKeySplitsTheRoot) {
  const SplitCase& c = GetParam();
  IndexFixture ix(1, 'T');
  std::string order = "KDQBHMRFJCOEGLPIN";  // any order: node 0 is kept sorted
  for (char letter : order) ix.insert(std::string(1, letter), letter - 'A' + 1);
  EXPECT_EQ(ix.image().lastNode(), 0);
  EXPECT_EQ(ix.image().keyNode(0).substr(0, 8), "0 B:2 0 ");

  ix.insert(c.eighteenth, c.record);
  testing::IndexImage image = ix.image();
  EXPECT_EQ(image.lastNode(), c.lastNode);
  EXPECT_EQ(image.liveEntries(), 18);
  EXPECT_EQ(image.size(), 99u + static_cast<size_t>(c.lastNode + 1) * 175u);
  EXPECT_EQ(image.keyNode(0), "1 J:10 2");
  EXPECT_EQ(image.keyNode(1), c.left);
  EXPECT_EQ(image.keyNode(2), c.right);
  for (int n = 0; n <= 2; ++n) EXPECT_TRUE(image.tailIsZero(n, false)) << "node " << n;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RootSplit,
    ::testing::Values(SplitCase{"smallest", "A", 1, "0 A:1 0 B:2 0 C:3 0 D:4 0 E:5 0 F:6 0 G:7 0 H:8 0 I:9 0",
                                "0 K:11 0 L:12 0 M:13 0 N:14 0 O:15 0 P:16 0 Q:17 0 R:18 0", 2},
                      SplitCase{"largest", "S", 19, "0 B:2 0 C:3 0 D:4 0 E:5 0 F:6 0 G:7 0 H:8 0 I:9 0",
                                "0 K:11 0 L:12 0 M:13 0 N:14 0 O:15 0 P:16 0 Q:17 0 R:18 0 S:19 0", 2},
                      // Not distinct: after the split it joins K as a group in node 3.
                      SplitCase{"equalToAKeyRightOfTheMiddle", "k", 30,
                                "0 B:2 0 C:3 0 D:4 0 E:5 0 F:6 0 G:7 0 H:8 0 I:9 0",
                                "0 K:*3 0 L:12 0 M:13 0 N:14 0 O:15 0 P:16 0 Q:17 0 R:18 0", 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IndexLayout, FullLeafSplitsIntoANewNodeAndItsParent) {
  IndexFixture ix(3, 'T');
  for (int r = 1; r <= 27; ++r) ix.insert((r < 10 ? "K0" : "K") + std::to_string(r), r);
  testing::IndexImage image = ix.image();
  EXPECT_EQ(image.lastNode(), 3);
  EXPECT_EQ(image.keyNode(0), "1 K09:9 2 K18:18 3");
  EXPECT_EQ(image.keyNode(2), "0 K10:10 0 K11:11 0 K12:12 0 K13:13 0 K14:14 0 K15:15 0 K16:16 0 K17:17 0");
  EXPECT_EQ(image.keyNode(3), "0 K19:19 0 K20:20 0 K21:21 0 K22:22 0 K23:23 0 K24:24 0 K25:25 0 K26:26 0 K27:27 0");
  EXPECT_TRUE(image.tailIsZero(2, false));
}

// One key through its life: a group of two, lazy deletes, the revert to a deleted
// single entry, and re-use of deleted entries.
TEST(IndexLayout, EqualKeysShareADuplicateGroup) {
  struct Step {
    char op;  // i insert, a append, d delete
    const char* key;
    int32_t record;
    const char* node0;
    const char* node1;  // "" when the file has no node 1
    int32_t live, deleted;
  };
  const Step steps[] = {
      {'i', "SMITH", 7, "0 SMITH:7 0", "", 1, 0},
      {'i', "SMITH", 3, "0 SMITH:*1 0", "live 2: 0 L3 0 L7 0", 2, 0},
      {'d', "SMITH", 3, "0 SMITH:*1 0", "live 1: 0 D3 0 L7 0", 1, 1},
      {'i', "SMITH", 3, "0 SMITH:*1 0", "live 2: 0 L3 0 L7 0", 2, 0},  // "D" set back to "L"
      {'d', "smith", 3, "0 SMITH:*1 0", "live 1: 0 D3 0 L7 0", 1, 1},
      {'d', "SMITH", 7, "0 SMITH:-1 0", "live 1: 0 D3 0 L7 0", 0, 2},  // the group reverts
      {'i', "Smith", 9, "0 SMITH:9 0", "live 1: 0 D3 0 L7 0", 1, 2},   // the deleted entry is reused
      {'a', "SMITH", 12, "0 SMITH:*2 0", "live 1: 0 D3 0 L7 0", 2, 2},
  };
  IndexFixture ix(5, 'T');
  int n = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE("step " + std::to_string(++n));
    if (s.op == 'd')
      EXPECT_TRUE(ix.remove(s.key, s.record));
    else if (s.op == 'a')
      ix.append(s.key, s.record);
    else
      ix.insert(s.key, s.record);
    testing::IndexImage image = ix.image();
    EXPECT_EQ(image.keyNode(0), s.node0);
    if (*s.node1) {
      EXPECT_EQ(image.duplicateNode(1), s.node1);
    }
    EXPECT_EQ(image.liveEntries(), s.live);
    EXPECT_EQ(image.deletedEntries(), s.deleted);
  }
  EXPECT_EQ(ix.image().duplicateNode(2), "live 2: 0 L9 0 L12 0");
  EXPECT_EQ(ix.image().lastNode(), 2);
}

TEST(IndexLayout, TextKeysIgnoreLetterCaseAndKeepTheFirstSpelling) {
  IndexFixture ix(3, 'T');
  ix.insert("abc", 1);
  ix.insert("ABC", 2);
  EXPECT_EQ(ix.image().keyNode(0), "0 abc:*1 0");
  EXPECT_EQ(ix.image().duplicateNode(1), "live 2: 0 L1 0 L2 0");
}

TEST(IndexLayout, AppendedRecordJoiningASingleEntryComesSecond) {
  IndexFixture ix(1, 'T');
  ix.insert("X", 5);
  ix.append("X", 2);  // only ever called with a higher number; the order is kept as given
  EXPECT_EQ(ix.image().duplicateNode(1), "live 2: 0 L5 0 L2 0");
}

std::string records(int from, int to, char flag = 'L') {
  std::string s;
  for (int r = from; r <= to; ++r) s += " 0 " + std::string(1, flag) + std::to_string(r);
  return s;
}

// With k = 1 a duplicate node holds 17 record numbers.
TEST(IndexLayout, FullDuplicateRootSplitsLikeAKeyNode) {
  IndexFixture ix(1, 'T');
  for (int r = 17; r >= 1; --r) ix.insert("X", r);
  EXPECT_EQ(ix.image().duplicateNode(1), "live 17:" + records(1, 17) + " 0");
  ix.insert("X", 18);
  testing::IndexImage image = ix.image();
  EXPECT_EQ(image.lastNode(), 3);
  EXPECT_EQ(image.duplicateNode(1), "live 18: 2 L9 3");
  EXPECT_EQ(image.duplicateNode(2), "live 17:" + records(1, 8) + " 0");  // split off the root: its count
  EXPECT_EQ(image.duplicateNode(3), "live 17:" + records(10, 18) + " 0");
  EXPECT_EQ(ix.walkForward(), std::vector<int32_t>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}));
}

TEST(IndexLayout, AppendedRecordsGrowTheDuplicateTreeAlongItsRightEdge) {
  IndexFixture ix(1, 'T');
  for (int r = 1; r <= 17; ++r) ix.append("X", r);
  EXPECT_EQ(ix.image().duplicateNode(1), "live 17:" + records(1, 17) + " 0");

  // Every node on the path is full: a copy of the root and an empty node under a new root.
  ix.append("X", 18);
  testing::IndexImage image = ix.image();
  EXPECT_EQ(image.lastNode(), 3);
  EXPECT_EQ(image.duplicateNode(1), "live 18: 2 L18 3");
  EXPECT_EQ(image.duplicateNode(2), "live 17:" + records(1, 17) + " 0");
  EXPECT_EQ(image.duplicateNode(3), "live 0: 0");
  EXPECT_EQ(ix.bytes().substr(99 + 3 * 175), std::string(175, '\0'));

  // The last node has room.
  ix.append("X", 19);
  EXPECT_EQ(ix.image().duplicateNode(3), "live 0: 0 L19 0");

  // The last node is full: the deepest node with room takes it, with a new empty node.
  for (int r = 20; r <= 36; ++r) ix.append("X", r);
  image = ix.image();
  EXPECT_EQ(image.lastNode(), 4);
  EXPECT_EQ(image.duplicateNode(1), "live 36: 2 L18 3 L36 4");
  EXPECT_EQ(image.duplicateNode(3), "live 0:" + records(19, 35) + " 0");
  EXPECT_EQ(image.duplicateNode(4), "live 0: 0");
  EXPECT_EQ(image.liveEntries(), 36);

  std::vector<int32_t> all;
  for (int r = 1; r <= 36; ++r) all.push_back(r);
  EXPECT_EQ(ix.walkForward(), all);
  EXPECT_EQ(ix.walkBackward(), std::vector<int32_t>(all.rbegin(), all.rend()));
}

}  // namespace
}  // namespace kl
