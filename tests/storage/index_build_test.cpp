// Building an index from a data file gives the very bytes that inserting its live
// records one by one gives.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "platform/bytes.h"
#include "tests/storage/index_test_support.h"

namespace kl {
namespace {

using testing::IndexFixture;

// Records of length 3 + 4: status, lock word, a 4-character field.
std::string dataFile(std::string_view statuses, const std::vector<std::string>& values) {
  std::string data;
  for (size_t i = 0; i < statuses.size(); ++i)
    data += statuses[i] + std::string("\0\0", 2) + padText(values[i % values.size()], 4);
  return data;
}

// The file made by inserting (value, record) pairs in order.
std::string insertedOneByOne(const std::vector<std::pair<std::string, int32_t>>& entries) {
  IndexFixture ix(4, 'T');
  for (const auto& [value, record] : entries) ix.insert(value, record);
  return ix.bytes();
}

struct BuildCase {
  const char* name;
  const char* statuses;
  std::vector<int32_t> indexed;  // the records that go in
};
void PrintTo(const BuildCase& c, std::ostream* os) { *os << c.name; }

class BuildIndex : public ::testing::TestWithParam<BuildCase> {};

TEST_P(BuildIndex, HoldsTheLiveRecords) {
  const BuildCase& c = GetParam();
  const std::vector<std::string> values = {"pear", "Apple", "fig", "APPLE", "kiwi"};
  IndexFixture ix(4, 'T');
  ix.system.dir.write("FORM.DAT", dataFile(c.statuses, values) + "L\0");  // a partial record is no record
  ix.system.dir.write("FORM.3", "left over from before");
  ix.indexes.buildIndex("FORM", 7, 4, 3, 3, "FRUIT", 'T');

  std::vector<std::pair<std::string, int32_t>> entries;
  for (int32_t r : c.indexed) entries.emplace_back(values[static_cast<size_t>(r - 1) % values.size()], r);
  std::string expected = entries.empty() ? std::string(100, '\0') : insertedOneByOne(entries);
  EXPECT_EQ(ix.system.dir.read("FORM.3"), expected);
  // Every whole record is reported once, in order.
  std::vector<std::string> progress;
  for (size_t r = 1; r <= std::strlen(c.statuses); ++r)
    progress.push_back("FRUIT " + std::to_string(r) + "/" + std::to_string(std::strlen(c.statuses)));
  EXPECT_EQ(ix.report.progress, progress);
}

INSTANTIATE_TEST_SUITE_P(Cases, BuildIndex,
                         ::testing::Values(BuildCase{"liveAndDeleted", "LDLLD", {1, 3, 4}},
                                           // Only a live record starts the index; after it only "D" keeps one out.
                                           BuildCase{"otherStatuses", "X LXDL", {3, 4, 6}},
                                           BuildCase{"noLiveRecord", "DDX", {}}, BuildCase{"noRecords", "", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(IndexBuild, ManyRecordsWithRepeatedKeysGiveTheSameFileAsSingleInserts) {
  std::mt19937 random(11);
  std::vector<std::string> values;
  std::string statuses;
  for (int i = 0; i < 3000; ++i) {
    values.push_back(std::to_string(random() % 400));
    statuses += random() % 10 ? 'L' : 'D';
  }
  statuses[0] = 'L';
  IndexFixture ix(4, 'T');
  ix.system.dir.write("BIG.DAT", dataFile(statuses, values));
  ix.indexes.buildIndex("BIG", 7, 4, 3, 1, "N", 'T');

  std::vector<std::pair<std::string, int32_t>> entries;
  for (size_t i = 0; i < statuses.size(); ++i)
    if (statuses[i] == 'L') entries.emplace_back(values[i], static_cast<int32_t>(i + 1));
  EXPECT_EQ(ix.system.dir.read("BIG.1"), insertedOneByOne(entries));
}

TEST(IndexBuild, NumberKeysComeFromTheFieldOffset) {
  IndexFixture ix(8, 'N');
  std::string data;
  for (double v : {3.0, -1.0, 2.0}) data += std::string("L\0\0xy", 5) + doubleBytes(v);
  ix.system.dir.write("NUM.DAT", data);
  ix.indexes.buildIndex("NUM", 13, 8, 5, 1, "AMOUNT", 'N');
  ix.file = "NUM.1";
  EXPECT_EQ(ix.walkForward(), std::vector<int32_t>({2, 3, 1}));
}

}  // namespace
}  // namespace kl
