// What index operations show: the inconsistent-index box and the build's progress line.
#include "main/shell/screen_storage_report.h"

#include <gtest/gtest.h>

#include "platform/bytes.h"
#include "tests/storage/index_test_support.h"

namespace kl {
namespace {

// The index fixture with its reports shown on the screen.
struct IndexFixture : testing::IndexFixture {
  IndexFixture(int keyLength, char keyClass) : testing::IndexFixture(keyLength, keyClass) { report.passOn = &screen; }
  ScreenStorageReport screen{system.state};
};

// What the terminal last showed: the screen while the program waited.
std::string presentedText(const HeadlessTerminal& terminal, int row, int from, int to) {
  const ScreenImage& image = terminal.presented();
  std::string s;
  for (int c = from; c <= to; ++c)
    s += static_cast<char>(image.chars[static_cast<size_t>((row - 1) * kColumns + c - 1)]);
  return s;
}

struct MissingCase {
  const char* name;
  const char* key;
  int32_t record;
};
void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }

class MissingKey : public ::testing::TestWithParam<MissingCase> {};

TEST_P(MissingKey, DeleteShowsTheBoxAndLeavesTheFileAlone) {
  IndexFixture ix(4, 'T');
  ix.insert("JOHN", 1);
  ix.insert("MARY", 2);
  ix.insert("MARY", 5);
  ASSERT_TRUE(ix.remove("MARY", 5));
  std::string before = ix.bytes();
  Console& console = ix.system.console();
  console.writeAt(12, 1, std::string(80, 'x'), 7);
  ix.system.terminal.type("{Enter}");

  EXPECT_FALSE(ix.remove(GetParam().key, GetParam().record));
  EXPECT_EQ(ix.bytes(), before);
  EXPECT_EQ(ix.system.terminal.beeps().size(), 1u);
  EXPECT_EQ(ix.system.terminal.keysLeft(), 0u);
  EXPECT_EQ(presentedText(ix.system.terminal, 12, 16, 63), "Inconsistent Index - Please Repack this Form OK!");
  EXPECT_EQ(presentedText(ix.system.terminal, 13, 32, 48), "Index file TEST.1");
  EXPECT_EQ(ix.system.text(12, 1, 80), std::string(80, 'x'));  // the screen is put back
}

INSTANTIATE_TEST_SUITE_P(Cases, MissingKey,
                         ::testing::Values(MissingCase{"keyNotThere", "ANNE", 1},
                                           MissingCase{"otherRecordOfTheKey", "JOHN", 2},
                                           MissingCase{"recordNotInTheGroup", "MARY", 3},
                                           MissingCase{"recordAlreadyDeleted", "MARY", 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(IndexMessages, MissingFileCountsAsAMissingKey) {
  IndexFixture ix(4, 'T');
  ix.system.terminal.type("{Enter}");
  EXPECT_FALSE(ix.remove("JOHN", 1));
  EXPECT_FALSE(ix.system.dir.exists(ix.file));
  EXPECT_EQ(ix.system.terminal.beeps().size(), 1u);
}

// A walk or search that meets a node that cannot be (a pointer past the last node) says
// so and which file it is, instead of ending as if the index held no more.
TEST(IndexMessages, AWalkIntoDamageShowsTheBoxNamingTheFile) {
  IndexFixture ix(1, 'T');
  for (char c = 'A'; c <= 'R'; ++c) ix.insert(std::string(1, c), c);  // a root over two leaves
  std::string bytes = ix.bytes();
  bytes.replace(99 + 1 + 10, 4, longBytes(40));  // the root's right child: node 40
  ix.system.dir.write(ix.file, bytes);
  ix.system.terminal.type("{Enter}{Enter}");
  std::vector<int32_t> walked = ix.walkForward();
  EXPECT_EQ(walked.size(), 9u);  // the left leaf and the root's key, then the damage
  EXPECT_EQ(ix.searchAll("Q", 'E'), std::vector<int32_t>{});
  EXPECT_EQ(ix.system.terminal.beeps().size(), 2u);
  EXPECT_EQ(ix.system.terminal.keysLeft(), 0u);
  EXPECT_EQ(presentedText(ix.system.terminal, 12, 16, 63), "Inconsistent Index - Please Repack this Form OK!");
  EXPECT_EQ(presentedText(ix.system.terminal, 13, 32, 48), "Index file TEST.1");
}

TEST(IndexMessages, BuildShowsEachRecordCentredOnRow12) {
  IndexFixture ix(2, 'T');
  std::string records;
  for (const char* value : {"AB", "CD", "EF"}) records += std::string("L\0\0", 3) + value;
  ix.system.dir.write("FORM.DAT", records);
  ix.indexes.buildIndex("FORM", 5, 2, 3, 1, "NAME                ", 'T');
  // 31 characters: (80 - 31) / 2 = 24.5, a half to the even side.
  EXPECT_EQ(ix.system.text(12, 24, 54), "Indexing \"NAME\" - Record 3 of 3");
  EXPECT_EQ(presentedText(ix.system.terminal, 12, 24, 54), "Indexing \"NAME\" - Record 1 of 3");
}

}  // namespace
}  // namespace kl
