// Auto pack: which forms it packs, by their deleted records and by their index headers,
// and where it stops.
#include "main/storage/auto_pack.h"

#include <gtest/gtest.h>

#include "platform/bytes.h"
#include "tests/storage/pack_fixture.h"
#include "tests/support/menu_fixtures.h"

namespace kl {
namespace {

using testing::packData;

// count records, the first `deleted` of them deleted.
std::string records(int count, int deleted) {
  // One letter stands for one record, so records(8, 1) packs "DLLLLLLL". The deleted count must
  // not exceed count, or the second length would wrap round to a huge size.
  return packData(std::string(size_t(deleted), 'D') + std::string(size_t(count - deleted), 'L'));
}

struct AutoPackCase {
  const char* name;
  int count, deleted;
  // What is done to the index of AMOUNT (CUSTOMER.2) after its build: nothing, a header
  // with these counts, or the file removed or emptied.
  enum { Built, Header, Missing, Empty } index = Built;
  // Both counts matter only when index is Header; packed is the outcome expected of the run.
  int32_t live = 0, deletedEntries = 0;
  bool packed = false;
};
void PrintTo(const AutoPackCase& c, std::ostream* os) { *os << c.name; }

// The cases lie on both sides of two limits: more than 100 deleted, or a rounded share above ten
// per cent. 101 of 1000 is only 10 per cent but passes the first limit; 6 of 50 is 12 per cent and
// passes the second. 21 of 200 is 10.5, which rounds to 10 and stays. An index is measured against
// live plus deleted entries: 11 of 90 + 11 gives 11 per cent, 10 of 90 + 10 gives 10.
const AutoPackCase kCases[] = {
    {"moreThan100Deleted", 1000, 101, AutoPackCase::Built, 0, 0, true},
    {"twelvePercent", 50, 6, AutoPackCase::Built, 0, 0, true},
    {"tenPercentIsNotMoreThanTen", 50, 5, AutoPackCase::Built, 0, 0, false},
    {"tenAndAHalfPercentRoundsToTen", 200, 21, AutoPackCase::Built, 0, 0, false},
    {"anIndexWithElevenOfOneHundredAndOneDeleted", 50, 5, AutoPackCase::Header, 90, 11, true},
    {"anIndexWithTenOfOneHundredDeleted", 50, 5, AutoPackCase::Header, 90, 10, false},
    {"anIndexWithMoreThan100Deleted", 50, 5, AutoPackCase::Header, 5000, 101, true},
    {"aMissingIndex", 50, 5, AutoPackCase::Missing, 0, 0, true},
    {"anEmptyIndex", 50, 5, AutoPackCase::Empty, 0, 0, true},
    {"noRecordsAndNoIndex", 0, 0, AutoPackCase::Missing, 0, 0, false},
};

class AutoPackForms : public ::testing::TestWithParam<AutoPackCase> {};

TEST_P(AutoPackForms, PackExactlyTheFormsThatNeedIt) {
  const AutoPackCase& c = GetParam();
  testing::PackDirectory d;
  d.dir.write("BASE.DIR", testing::formDirectoryEntry("Customers", "CUSTOMER"));
  d.writeForm("CUSTOMER", records(c.count, c.deleted));
  // The index is changed only after writeForm, which builds it; done earlier, the change would be
  // lost.
  if (c.index == AutoPackCase::Missing) d.files.remove("CUSTOMER.2");
  if (c.index == AutoPackCase::Empty) d.dir.write("CUSTOMER.2", "");
  if (c.index == AutoPackCase::Header) {
    std::string bytes = d.dir.read("CUSTOMER.2");
    IndexHeader header = parseIndexHeader(bytes);
    header.liveEntries = c.live;
    header.deletedEntries = c.deletedEntries;
    // The header fills the first 12 bytes. Only they are replaced, so the entries behind them stay
    // as built and only the counts can cause the pack.
    bytes.replace(0, 12, indexHeaderBytes(header));
    d.dir.write("CUSTOMER.2", bytes);
  }

  AutoPackResult result = autoPack(d.storage);

  EXPECT_EQ(result.packed, c.packed ? std::vector<std::string>{"CUSTOMER"} : std::vector<std::string>{});
  EXPECT_FALSE(result.stopped);
  // The deleted records are the first ones.
  std::string all = records(c.count, c.deleted);
  // Since the deleted records lead the file, packing amounts to cutting them off the front: for 6
  // of 50, the first 6 * kPackRecordLength bytes go.
  std::string expected = c.packed ? all.substr(size_t(c.deleted * testing::kPackRecordLength)) : all;
  EXPECT_TRUE(d.dir.read("CUSTOMER.DAT") == expected) << "the data file is not the one expected";
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, AutoPackForms, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AutoPack, ReportsEachFormItChecksAndPacksUnderItsTitle) {
  testing::PackDirectory d;
  d.dir.write("BASE.DIR", testing::formDirectoryEntry("Customers", "CUSTOMER"));
  d.writeForm("CUSTOMER", records(8, 1));  // 12.5 per cent: 12
  autoPack(d.storage);
  // The data file alone is reason enough to pack, so no index check is reported. The two rebuild
  // events belong to the indexes of NAME and AMOUNT.
  EXPECT_EQ(d.report.events, (std::vector<std::string>{"autoPackBegins", "autoPackChecks Customers", "counted 8 1 12%",
                                                       "packBegins", "packed \"Customers\" 8", "packRebuildsIndex",
                                                       "packRebuildsIndex", "packEnds", "autoPackEnds"}));
}

TEST(AutoPack, ChecksEveryIndexOfAFormThatNeedsNoPack) {
  testing::PackDirectory d;
  d.dir.write("BASE.DIR", testing::formDirectoryEntry("Customers", "CUSTOMER"));
  d.writeForm("CUSTOMER", records(3, 0));
  autoPack(d.storage);
  // Nothing deleted in the data file decides nothing yet, so both indexes are looked at, in field
  // order and under their blank-padded names.
  EXPECT_EQ(d.report.events, (std::vector<std::string>{"autoPackBegins", "autoPackChecks Customers", "counted 3 0 0%",
                                                       "autoPackChecksIndex NAME                ",
                                                       "autoPackChecksIndex AMOUNT              ", "autoPackEnds"}));
}

// The forms are checked in the directory's order; a missing definition ends the run, so
// the forms after it are not even checked.
TEST(AutoPack, StopsAtAFormWithoutItsDefinition) {
  testing::PackDirectory d;
  d.dir.write("BASE.DIR", testing::formDirectoryEntry("Alpha", "ALPHA") + testing::formDirectoryEntry("Beta", "BETA") +
                              testing::formDirectoryEntry("Gamma", "GAMMA"));
  d.writeForm("ALPHA", records(10, 5));
  d.writeForm("BETA", records(10, 5));
  // The definition goes after writeForm, so the data and index files of BETA are there and only
  // its definition is absent.
  d.files.remove("BETA.DEF");
  d.writeForm("GAMMA", records(10, 5));

  AutoPackResult result = autoPack(d.storage);

  EXPECT_EQ(result.packed, std::vector<std::string>{"ALPHA"});
  EXPECT_TRUE(result.stopped);
  EXPECT_NE(std::find(d.report.events.begin(), d.report.events.end(), "autoPackStops BETA.DEF"), d.report.events.end());
  EXPECT_EQ(std::find(d.report.events.begin(), d.report.events.end(), "autoPackChecks Gamma"), d.report.events.end());
  // With half of its records deleted, GAMMA would have been packed had the run reached it.
  EXPECT_EQ(d.dir.read("GAMMA.DAT"), records(10, 5));
  EXPECT_FALSE(d.dir.exists("BETA.DEF")) << "nothing is created for the missing definition";
  // The end is reported after a stop as well, so whoever shows the progress can close it.
  EXPECT_EQ(d.report.events.back(), "autoPackEnds");
}

TEST(AutoPack, AnEmptyFormDirectoryShowsNothing) {
  testing::PackDirectory d;
  EXPECT_TRUE(autoPack(d.storage).packed.empty());
  EXPECT_TRUE(d.report.events.empty());
}

TEST(AutoPack, PercentagesRoundHalvesToTheEvenSide) {
  struct Case {
    int64_t records, deleted;
    int percent;
  };
  // Each case lists records, deleted, percentage. 12.5 goes down to 12 and 37.5 up to 38, both to
  // the even neighbour; 0 of 0 must give 0 without a division.
  for (Case c : {Case{200, 21, 10}, Case{8, 1, 12}, Case{8, 3, 38}, Case{1000, 101, 10}, Case{2, 1, 50},
                 Case{3, 3, 100}, Case{0, 0, 0}})
    EXPECT_EQ(deletedPercentage(c.records, c.deleted), c.percent) << c.deleted << " of " << c.records;
}

}  // namespace
}  // namespace kl
