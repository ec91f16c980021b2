// Walks in index order, the three walk modes, searches by match class, and the cursor.
#include <gtest/gtest.h>

#include "platform/bytes.h"
#include "tests/storage/index_test_support.h"

namespace kl {
namespace {

using testing::IndexFixture;
using Records = std::vector<int32_t>;

// Keys A (records 1 and 4) and B (record 2).
struct TwoKeys : ::testing::Test {
  // The second insert under A turns its single entry into a group of records 1 and 4.
  TwoKeys() {
    ix.insert("A", 1);
    ix.insert("B", 2);
    ix.insert("A", 4);
  }
  IndexFixture ix{1, 'T'};
};

TEST_F(TwoKeys, WalksDeliverKeysInOrderAndGroupsByRecordNumber) {
  EXPECT_EQ(ix.walkForward(" "), Records({1, 4, 2}));
  EXPECT_EQ(ix.walkBackward(" "), Records({2, 4, 1}));
  // Mode "U" gives one record for each key, the one met first: 1 from group A going forward, but 4
  // going backward.
  EXPECT_EQ(ix.walkForward("U"), Records({1, 2}));
  EXPECT_EQ(ix.walkBackward("U"), Records({2, 4}));
}

TEST_F(TwoKeys, RewindStandsInsideTheFirstGroup) {
  // Without the first-call flag, "U" leaves that group before it delivers anything.
  ix.indexes.rewindIndex(ix.file, 1);
  EXPECT_EQ(ix.indexes.nextEntry(ix.file, 1, "U", false), 2);
  ix.indexes.rewindIndex(ix.file, 1);
  // Mode "D" stays in the group where the rewind stands, so it starts with record 1.
  EXPECT_EQ(ix.indexes.nextEntry(ix.file, 1, "D", false), 1);
}

TEST_F(TwoKeys, SameKeyModeStaysInTheGroupOfTheCursor) {
  IndexStore& x = ix.indexes;
  // The lower-case value finds key A and leaves the cursor on record 1 of its group.
  EXPECT_EQ(x.searchKey(ix.file, 1, "a", 1, 'E'), 1);
  EXPECT_EQ(x.nextEntry(ix.file, 1, "D", false), 4);
  EXPECT_EQ(x.nextEntry(ix.file, 1, "D", false), 0);
  // Asking again at the end of the group still gives 0 and does not slip on to key B.
  EXPECT_EQ(x.nextEntry(ix.file, 1, "D", false), 0);
  EXPECT_EQ(x.previousEntry(ix.file, 1, " ", false), 4);  // from the end of the group
  EXPECT_EQ(x.nextEntry(ix.file, 1, " ", false), 2);      // out of the group to the next key
  EXPECT_EQ(x.nextEntry(ix.file, 1, "D", false), 0);      // a single entry has no further records
  EXPECT_EQ(x.nextEntry(ix.file, 1, " ", false), 0);
  EXPECT_EQ(x.previousEntry(ix.file, 1, " ", false), 2);  // the end turns back to the last entry
}

TEST_F(TwoKeys, DeletedEntriesAreSteppedOver) {
  // Group A lives on with record 4 alone, while B, a single entry, becomes a deleted one that
  // walks and searches pass over.
  EXPECT_TRUE(ix.remove("A", 1));
  EXPECT_TRUE(ix.remove("B", 2));
  EXPECT_EQ(ix.walkForward(), Records({4}));
  EXPECT_EQ(ix.walkBackward(), Records({4}));
  EXPECT_EQ(ix.searchAll("B", 'E'), Records());
  ix.indexes.windToEnd(ix.file, 1);
  // Stepping forward from the end must leave the cursor at the end. The step back then passes over
  // the deleted B and reaches record 4.
  ix.indexes.stepForward(ix.file, 1, " ");
  EXPECT_EQ(ix.indexes.previousEntry(ix.file, 1, " ", false), 4);
}

TEST(IndexSearch, MatchClassesFindTheirKeysInOrder) {
  struct Case {
    const char* value;
    char matchClass;
    Records found;
  };
  IndexFixture ix(10, 'T');
  const char* keys[] = {"Jones", "Smith", "smythe", "SMITHS", "SMITH", "Taylor", "  lead"};
  // Records are numbered from 1 in the order of the list. In key order they run 7 (leading blanks
  // sort first), 1, 2 and 5 together, 4, 3, 6.
  for (int r = 1; r <= 7; ++r) ix.insert(keys[r - 1], r);
  const Case cases[] = {
      {"sm", 'T', {2, 5, 4, 3}},  // Smith and SMITH are one key
      {"sm  ", 'T', {2, 5, 4, 3}},
      {"smy", 'T', {3}},
      {"smith", 'E', {2, 5}},
      {"SMITH     ", 'E', {2, 5}},
      {"smiths", 'E', {4}},
      {"smit", 'E', {}},
      {"  l", 'T', {7}},
      {"zz", 'T', {}},
      {"", 'T', {7, 1, 2, 5, 4, 3, 6}},  // an empty text matches from the first key on
      {"Jonesville-and-more", 'T', {}},
  };
  // Class 'T' matches the start of a key and ignores trailing blanks in the value, while 'E' needs
  // the whole key: "smit" finds nothing although "smith" finds 2 and 5.
  for (const Case& c : cases) EXPECT_EQ(ix.searchAll(c.value, c.matchClass), c.found) << c.value << " " << c.matchClass;
}

TEST(IndexSearch, NumberKeysCompareAsDoublesWithBlankAsItsOwnValue) {
  IndexFixture ix(8, 'N');
  const std::string blank(8, ' ');
  ix.insert(doubleBytes(1.5), 1);
  ix.insert(blank, 2);
  ix.insert(doubleBytes(0), 3);
  ix.insert(doubleBytes(-5), 4);
  ix.insert(doubleBytes(0), 5);
  ix.insert(blank, 6);
  ix.insert(doubleBytes(-0.0), 7);  // numerically equal to 0
  // 8 blanks read as a tiny positive DOUBLE.
  EXPECT_EQ(ix.walkForward(), Records({4, 3, 5, 7, 2, 6, 1}));
  // Record 7 was stored as -0.0, whose bytes differ from those of 0, yet it belongs to the same
  // group. The blanks stay a separate key just above it.
  EXPECT_EQ(ix.searchAll(doubleBytes(0), 'N'), Records({3, 5, 7}));
  EXPECT_EQ(ix.searchAll(blank, 'N'), Records({2, 6}));
  EXPECT_EQ(ix.searchAll(doubleBytes(2), 'N'), Records());
}

// The expected numbers are the neighbours on either side of the cursor. Seeking C among B, C, D, E
// (records 1 to 4) lands between 1 and 2, or between 2 and 3 with pastEqual. Beyond either end the
// neighbour on that side is 0.
TEST(IndexSearch, SeekPlacesTheCursorBesideAValue) {
  struct Case {
    const char* value;
    bool pastEqual;
    int32_t next, previous;
  };
  IndexFixture ix(1, 'T');
  for (int r = 1; r <= 4; ++r) ix.insert(std::string(1, static_cast<char>('A' + r)), r);  // B C D E
  for (Case c : {Case{"C", false, 2, 1}, Case{"C", true, 3, 2}, Case{"c", false, 2, 1}, Case{"A", false, 1, 0},
                 Case{"Z", true, 0, 4}}) {
    ix.indexes.seekKey(ix.file, 1, c.value, 'T', c.pastEqual);
    EXPECT_EQ(ix.indexes.nextEntry(ix.file, 1, " ", false), c.next) << c.value << c.pastEqual;
    // Reading the next entry has moved the cursor, so the seek is repeated before looking the
    // other way.
    ix.indexes.seekKey(ix.file, 1, c.value, 'T', c.pastEqual);
    EXPECT_EQ(ix.indexes.previousEntry(ix.file, 1, " ", false), c.previous) << c.value << c.pastEqual;
  }
}

TEST(IndexCursor, SavedCursorResumesAWalkAfterAnotherIndex) {
  IndexFixture ix(3, 'T');
  // The keys K11 to K50 have equal length, so their text order is also their record order. Forty
  // entries are more than one node of 17 can hold, so the saved position lies in a tree of several
  // nodes.
  for (int r = 1; r <= 40; ++r) ix.insert("K" + std::to_string(10 + r), r);
  ix.system.dir.write("OTHER.2", "");
  IndexStore& x = ix.indexes;
  x.insertKey("OTHER.2", 1, std::string("Q") + longBytes(99), 'T');

  x.rewindIndex(ix.file, 3);
  for (int r = 1; r <= 20; ++r) ASSERT_EQ(x.nextEntry(ix.file, 3, " ", false), r);
  // Saved while standing on record 20. The store has one cursor, so the rewind of the other index
  // below replaces this position.
  IndexCursor saved = x.cursor();
  x.rewindIndex("OTHER.2", 1);
  EXPECT_EQ(x.nextEntry("OTHER.2", 1, " ", true), 99);
  x.restoreCursor(saved);
  EXPECT_EQ(x.nextEntry(ix.file, 3, " ", false), 21);
  // Going back from 21 gives 20, so the restored cursor works in both directions.
  EXPECT_EQ(x.previousEntry(ix.file, 3, " ", false), 20);
}

TEST(IndexCursor, MissingOrHeaderOnlyFilesAreEmptyIndexes) {
  IndexFixture ix(4, 'T');
  EXPECT_EQ(ix.walkForward(), Records());
  EXPECT_EQ(ix.searchAll("", 'T'), Records());
  EXPECT_FALSE(ix.system.dir.exists(ix.file));  // reading creates nothing
  // One byte more than the 99-byte header, far too short for a node.
  ix.system.dir.write(ix.file, std::string(100, '\0'));
  EXPECT_EQ(ix.walkBackward(), Records());
  ix.insert("ABCD", 3);
  EXPECT_EQ(ix.walkForward(), Records({3}));
  // The first insert leaves the header and exactly one node: 99 + 226 = 325 bytes, with the stray
  // byte not adding to the length.
  EXPECT_EQ(ix.image().size(), 99u + 17u * 13u + 5u);
}

}  // namespace
}  // namespace kl
