// What storage work shows: the inconsistent-index box and the build's progress line, the
// boxes of pack, auto pack and start-up recovery with the time each stays, and the
// warnings that wait for a key.
#include "main/shell/screen_storage_report.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "main/console/centred_text.h"
#include "main/console/message_file.h"
#include "main/storage/auto_pack.h"
#include "main/storage/pack_form.h"
#include "main/storage/recover_interrupted_work.h"
#include "main/storage/reformat_files.h"
#include "platform/bytes.h"
#include "tests/storage/index_test_support.h"
#include "tests/storage/pack_fixture.h"
#include "tests/storage/storage_fixtures.h"
#include "tests/support/menu_fixtures.h"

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

// The screen report, with the rows a test watches copied as each report has drawn them
// and the virtual time each report took.
class WatchedReport : public ScreenStorageReport {
 public:
  explicit WatchedReport(testing::HeadlessSystem& system) : ScreenStorageReport(system.state), system_(system) {}

  struct Shown {
    std::string report;
    int64_t took;                     // milliseconds
    std::map<int, std::string> rows;  // the watched rows, 80 characters each
  };
  std::vector<Shown> shown;
  // Every report of the kind, in order.
  std::vector<Shown> of(const std::string& report) const {
    std::vector<Shown> out;
    for (const Shown& s : shown)
      if (s.report == report) out.push_back(s);
    return out;
  }

  void packingRecord(std::string_view title, int64_t record, int64_t count) override {
    watch("packingRecord", {12}, [&] { ScreenStorageReport::packingRecord(title, record, count); });
  }
  void autoPackChecks(std::string_view title) override {
    watch("autoPackChecks", {10, 12}, [&] { ScreenStorageReport::autoPackChecks(title); });
  }
  void autoPackCounts(int64_t record, int64_t count, int64_t deleted, int percent) override {
    watch("autoPackCounts", {12}, [&] { ScreenStorageReport::autoPackCounts(record, count, deleted, percent); });
  }
  void autoPackChecksIndex(std::string_view field) override {
    watch("autoPackChecksIndex", {}, [&] { ScreenStorageReport::autoPackChecksIndex(field); });
  }
  void reformatUndone(std::string_view base) override {
    watch("reformatUndone", {6, 7, 8, 9, 10}, [&] { ScreenStorageReport::reformatUndone(base); });
  }
  void repacking(std::string_view base) override {
    watch("repacking", {6, 7, 8, 9}, [&] { ScreenStorageReport::repacking(base); });
  }

 private:
  void watch(const char* report, std::vector<int> rows, const std::function<void()>& draw) {
    int64_t start = system_.state.console.milliseconds();
    draw();
    Shown s{report, system_.state.console.milliseconds() - start, {}};
    for (int row : rows) s.rows[row] = system_.text(row, 1, 80);
    shown.push_back(std::move(s));
  }

  testing::HeadlessSystem& system_;
};

// Columns from..to of a watched row.
std::string columns(const std::string& row, int from, int to) {
  return row.substr(size_t(from - 1), size_t(to - from + 1));
}

// A headless system whose data directory holds the storage block of the message file.
struct StorageScreens : ::testing::Test {
  StorageScreens() {
    system.dir.write("KL.MSG", testing::messageFileBytes(
                                   {{kStorageBlock,
                                     {"Looking at ", "Record                      Deleted", " %", "Index of ",
                                      "No definition: ", "In use: ", "Unnamed reformat", "Files left", "Stuck: "}}}));
    system.console().writeAt(1, 1, std::string(24 * 80, 'x'), 7);
  }
  // The screen as it was before the work, rows 1 to 24.
  bool screenPutBack() {
    for (int row = 1; row <= 24; ++row)
      if (system.text(row, 1, 80) != std::string(80, 'x')) return false;
    return true;
  }
  void writeForm(const std::string& base, std::string_view statuses) {
    system.dir.write(base + ".DEF", testing::packDefinition());
    system.dir.write(base + ".DAT", testing::packData(statuses));
    testing::StorageReportLog quiet;
    IndexStore indexes(system.files, quiet);
    indexes.buildIndex(base, testing::kPackRecordLength, 6, 3, 1, "NAME", 'T');
    indexes.buildIndex(base, testing::kPackRecordLength, 8, 9, 2, "AMOUNT", 'N');
  }

  testing::HeadlessSystem system;
  WatchedReport report{system};
  FormStorage storage{system.files, report};
};

TEST_F(StorageScreens, PackShowsEachRecordInItsBoxAndPutsTheScreenBack) {
  writeForm("CUSTOMER", "LDL");
  packForm(storage, "CUSTOMER", "\"Customers\"");
  // 37 characters centred in the box over columns 5 to 75: from column 22.
  std::string row = report.of("packingRecord").back().rows[12];
  EXPECT_EQ(columns(row, 4, 76), " \xBA" + std::string(16, ' ') + "Packing \"Customers\" - Record 3  of  3" +
                                     std::string(16, ' ') + "\xBA ");
  EXPECT_EQ(presentedText(system.terminal, 11, 5, 6), "\xC9\xCD");  // the box's corner, while the indexes built
  EXPECT_TRUE(screenPutBack()) << system.dump();
}

TEST_F(StorageScreens, AutoPackShowsEachFormAndIndexForTheirTime) {
  system.dir.write("BASE.DIR", testing::formDirectoryEntry("Customers", "CUSTOMER"));
  writeForm("CUSTOMER", "LLL");
  autoPack(storage);
  // The heading centred on row 10 in the box over columns 10 to 70, the caption at
  // column 12 of row 12.
  WatchedReport::Shown checks = report.of("autoPackChecks").at(0);
  EXPECT_EQ(columns(checks.rows[10], 9, 71),
            " \xBA" + std::string(18, ' ') + "Looking at \"Customers\"" + std::string(19, ' ') + "\xBA ");
  EXPECT_EQ(columns(checks.rows[12], 12, 46), "Record                      Deleted");
  EXPECT_EQ(checks.took, 500);
  // The record at column 21, the deleted count at 49, the percentage at 63; the last
  // count stays a second.
  std::vector<WatchedReport::Shown> counts = report.of("autoPackCounts");
  ASSERT_EQ(counts.size(), 3u);
  EXPECT_EQ(columns(counts[2].rows[12], 12, 68),
            "Record   3" + std::string(18, ' ') + "Deleted  0" + std::string(13, ' ') + "0 %   ");
  EXPECT_EQ(counts[0].took + counts[1].took, 0);
  EXPECT_EQ(counts[2].took, 1000);
  for (const WatchedReport::Shown& index : report.of("autoPackChecksIndex")) EXPECT_EQ(index.took, 1000);
  EXPECT_EQ(report.of("autoPackChecksIndex").size(), 2u);
  EXPECT_TRUE(screenPutBack()) << system.dump();
}

TEST_F(StorageScreens, RecoveryShowsEachInterruptionForThreeSecondsWithABeep) {
  system.dir.write(std::string(kRecoverInfoFile), recoverInfoBytes("CUSTOMER"));
  system.dir.write(std::string(kOldDefinitionFile), testing::packDefinition());
  system.dir.write(std::string(kOldDataFile), testing::packData("L"));
  writeForm("ORDERS", "LD");
  system.files.rename("ORDERS.DAT", "ORDERS.PAK");
  recoverInterruptedWork(storage);
  // The box over columns 15 to 65, the lines from column 19.
  auto box = [](const WatchedReport::Shown& shown) {
    std::vector<std::string> rows;
    for (const auto& [row, text] : shown.rows) rows.push_back(columns(text, 15, 65));
    return rows;
  };
  const std::string top = "\xC9" + std::string(49, '\xCD') + "\xBB", bottom = "\xC8" + std::string(49, '\xCD') + "\xBC";
  WatchedReport::Shown reformat = report.of("reformatUndone").at(0);
  EXPECT_EQ(box(reformat),
            (std::vector<std::string>{top, "\xBA   A Reformatting Process has been Interrupted   \xBA",
                                      "\xBA   The New Form Design has been Lost             \xBA",
                                      "\xBA   Restoring Form to its Previous State...       \xBA", bottom}));
  WatchedReport::Shown repack = report.of("repacking").at(0);
  EXPECT_EQ(box(repack),
            (std::vector<std::string>{top, "\xBA   A Form Packing Process has been Interrupted   \xBA",
                                      "\xBA   Re - Packing the File.......                  \xBA", bottom}));
  // Three seconds each (the reformat's box takes a moment to open).
  EXPECT_GE(reformat.took, 3000);
  EXPECT_LT(reformat.took, 3200);
  EXPECT_EQ(repack.took, 3000);
  EXPECT_EQ(system.terminal.beeps().size(), 2u);
  EXPECT_TRUE(screenPutBack()) << system.dump();
}

// What storage could not do is shown until a key is pressed, with a beep, and the screen
// is put back.
struct WarningCase {
  const char* name;
  std::function<void(StorageScreens&)> work;
  int row;
  const char* text;
};
void PrintTo(const WarningCase& c, std::ostream* os) { *os << c.name; }

class StorageWarnings : public StorageScreens, public ::testing::WithParamInterface<WarningCase> {};

TEST_P(StorageWarnings, WaitForAKey) {
  system.terminal.type("{Enter}");
  GetParam().work(*this);
  EXPECT_EQ(system.terminal.keysLeft(), 0u);
  EXPECT_FALSE(system.terminal.beeps().empty());
  std::string text = GetParam().text;
  EXPECT_EQ(presentedText(system.terminal, GetParam().row, centredColumn(text.size()),
                          centredColumn(text.size()) + int(text.size()) - 1),
            text);
  EXPECT_TRUE(screenPutBack()) << system.dump();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StorageWarnings,
    ::testing::Values(WarningCase{"aPackThatCannotRename",
                                  [](StorageScreens& s) {
                                    s.writeForm("CUSTOMER", "LD");
                                    s.system.dir.write("CUSTOMER.PAK", "left over");
                                    packForm(s.storage, "CUSTOMER", "\"Customers\"");
                                  },
                                  12, "In use: \"Customers\""},
                      WarningCase{"aMissingDefinitionStopsAutoPack",
                                  [](StorageScreens& s) {
                                    s.system.dir.write("BASE.DIR", testing::formDirectoryEntry("Stock", "STOCK"));
                                    autoPack(s.storage);
                                  },
                                  7, "No definition: STOCK.DEF"},
                      WarningCase{"anUnnamedReformat",
                                  [](StorageScreens& s) {
                                    s.system.dir.write(std::string(kOldDefinitionFile), "a definition");
                                    recoverInterruptedWork(s.storage);
                                  },
                                  8, "Files left"},
                      WarningCase{"aFileRecoveryCannotChange",
                                  [](StorageScreens& s) {
                                    s.system.dir.write("BASEDIR\xFF.TMP", "a copy");
                                    s.system.files.makeDirectory("BASE.DIR");  // cannot be deleted as a file
                                    recoverInterruptedWork(s.storage);
                                  },
                                  7, "Stuck: BASEDIR\xFF.TMP"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kl
