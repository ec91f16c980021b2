/*
 * Checks buildWorkingMenus, which looks up the menu definition with the given password and writes
 * it, with the menus reachable from it, to MENUS1 as records of 884 bytes. Each item there carries
 * an eight-byte link: the record number of a menu, a file name taken from BASE.DIR or PROC.DIR, or
 * zeros when there is nothing to link. The tests read the raw bytes back, so they fix the record
 * layout as well as the links.
 */
#include "main/shell/working_menus.h"

#include <gtest/gtest.h>

#include "main/shell/menu_records.h"
#include "platform/bytes.h"
#include "tests/support/headless_system.h"
#include "tests/support/menu_fixtures.h"

namespace kl {
namespace {

using testing::MenuSpec;

// The working file's record n, raw.
std::string workingRecord(const testing::HeadlessSystem& h, int n) {
  // Records count from 1, so record 2 starts at byte 884.
  return h.dir.read("MENUS1").substr(static_cast<size_t>(n - 1) * 884, 884);
}

// Adding eight blanks before cutting gives exactly eight characters for a name of any length.
std::string fileLink(const std::string& name) { return (name + "        ").substr(0, 8); }
// The number takes two bytes, and six zeros fill the link to eight.
std::string menuLink(int n) { return integerBytes(n) + std::string(6, '\0'); }
const std::string kNoLink(8, '\0');

// Parent is a working record number, with 0 for the top menu.
struct Expected {
  std::string name;
  int parent;
  std::vector<std::pair<int, std::string>> links;  // slot, link
};

class WorkingMenus : public ::testing::Test {
 protected:
  // The definitions hold names that differ in letter case or outer blanks from their references, a
  // menu reached twice, a way back from Stock to Main, references that lead nowhere, and a menu
  // that nothing refers to. Main is the second definition but becomes working record 1, so a
  // mix-up of the two numberings would show.
  void SetUp() override {
    h.dir.write("MENUS.DAT",
                testing::menuDefinitions({
                    MenuSpec{"Accounts",
                             "Accounts",
                             "ACC",
                             {{1, "Reports", "User Menu", "Reports"}, {2, "Customers", "Data Entry", "customers"}}},
                    MenuSpec{"Main",
                             "Main Menu",
                             "boss",
                             {{2, "Accounts", "User Menu", " accounts "},
                              {5, "Stock", "User Menu", "Stock"},
                              {7, "Month end", "Run Procedure", "Month End"},
                              {8, "Leave", "Exit to DOS", ""}}},
                    MenuSpec{"Stock",
                             "",
                             "",
                             {{1, "Reports", "User Menu", "REPORTS"},
                              {3, "Browse", "Data Browse", "No Such Form"},
                              {4, "Back to main", "User Menu", "Main"}}},
                    MenuSpec{"Reports",
                             "Reports",
                             "",
                             {{1, "Last run", "Last Output", "Month End"}, {2, "Lost", "User Menu", "Nowhere"}}},
                    MenuSpec{"Unused", "Unused", "", {}},
                }));
    h.dir.write("BASE.DIR", testing::formDirectoryEntry("Customers", "CUSTOMER") +
                                testing::formDirectoryEntry("Suppliers", "SUPPLIER"));
    h.dir.write("PROC.DIR", testing::procedureDirectoryEntry("Month End", "MONTHEND"));
  }
  testing::HeadlessSystem h;
};

// Menus are placed in waves from the top menu; a menu reached from several places is
// placed once, under the menu through which the build reached it first.
TEST_F(WorkingMenus, LinksEveryItemInWaves) {
  // The stored password is "boss", so letter case does not count. The login record is the number
  // of the definition, 2, and not the working record.
  ASSERT_TRUE(buildWorkingMenus(h.state, "BOSS"));
  EXPECT_EQ(h.state.loginRecord, 2);
  EXPECT_FALSE(h.dir.exists("TM1"));
  ASSERT_EQ(h.dir.read("MENUS1").size(), 4u * 884);

  // Main is record 1 and its slots 2 and 5 place Accounts as 2 and Stock as 3. Accounts then
  // places Reports as 4 with parent 2. Stock finds Reports and Main already placed and reuses 4
  // and 1, which also keeps the circle from running on.
  std::vector<Expected> expected = {
      {"Main", 0, {{2, menuLink(2)}, {5, menuLink(3)}, {7, fileLink("MONTHEND")}, {8, kNoLink}}},
      {"Accounts", 1, {{1, menuLink(4)}, {2, fileLink("CUSTOMER")}}},
      {"Stock", 1, {{1, menuLink(4)}, {3, kNoLink}, {4, menuLink(1)}}},
      {"Reports", 2, {{1, fileLink("MONTHEND")}, {2, kNoLink}}},
  };
  for (size_t k = 0; k < expected.size(); ++k) {
    SCOPED_TRACE("record " + std::to_string(k + 1));
    std::string r = workingRecord(h, static_cast<int>(k + 1));
    EXPECT_EQ(trimRight(r.substr(0, 20)), expected[k].name);
    EXPECT_EQ(getInteger(r, 100), expected[k].parent);
    EXPECT_EQ(getInteger(r, 102), 1) << "batch position";
    // Links start at 804, so slot 5 is at 844 and slot 9 ends at 884, the end of the record.
    for (const auto& [slot, link] : expected[k].links) EXPECT_EQ(r.substr(804 + 8 * slot, 8), link) << "slot " << slot;
  }
}

// The offsets below follow from four arrays of ten slots, counted from 0: thirty bytes each from
// 104, twenty each from 404 and from 604, and eight each from 804. Each array begins where the one
// before it ends.
TEST_F(WorkingMenus, CopiesTheDefinitionIntoTheWorkingLayout) {
  ASSERT_TRUE(buildWorkingMenus(h.state, "BOSS"));
  std::string r = workingRecord(h, 1);
  EXPECT_EQ(r.substr(0, 20), padText("Main", 20));
  EXPECT_EQ(r.substr(20, 13), padText("Normal", 13));
  EXPECT_EQ(r.substr(33, 30), padText("Main Menu", 30));
  EXPECT_EQ(r.substr(63, 17), std::string(17, ' '));
  EXPECT_EQ(r.substr(80, 20), padText("boss", 20));
  EXPECT_EQ(r.substr(104 + 30 * 5, 30), padText("Stock", 30));
  EXPECT_EQ(r.substr(404 + 20 * 5, 20), padText("User Menu", 20));
  // The argument is copied with its leading blank, although the search for the menu ignored it.
  EXPECT_EQ(r.substr(604 + 20 * 2, 20), padText(" accounts ", 20));
  EXPECT_EQ(r.substr(104, 30), std::string(30, '\0')) << "slot 0 is never filled";
  EXPECT_EQ(r.substr(404, 20), std::string(20, '\0'));
  EXPECT_EQ(r.substr(804, 8), kNoLink);

  MenuRecord decoded = decodeMenuRecord(r);
  // The round trip must return the same bytes, so zeros in unfilled slots may not turn into
  // blanks.
  EXPECT_EQ(encodeMenuRecord(decoded), r);
  EXPECT_EQ(linkedMenuNumber(decoded.items[5]), 3);
}

// Both passwords match "same" once letter case is ignored, so the order of the definitions decides
// and record 1 wins despite its D.
TEST_F(WorkingMenus, TheFirstMenuWithThePasswordWinsWhateverItsStatus) {
  h.dir.write("MENUS.DAT", testing::menuDefinitions({
                               MenuSpec{"Old", "Old", "SAME", {}, "Normal", "", 'D'},
                               MenuSpec{"New", "New", "same", {}},
                           }));
  ASSERT_TRUE(buildWorkingMenus(h.state, "same"));
  EXPECT_EQ(h.state.loginRecord, 1);
  EXPECT_EQ(trimRight(workingRecord(h, 1).substr(0, 20)), "Old");
}

// A failed build must leave no trace apart from the beep and the flag: no working file, and the
// login record still 0.
TEST_F(WorkingMenus, NoMenuWithThePasswordBeepsAndSetsTheErrorFlag) {
  EXPECT_FALSE(buildWorkingMenus(h.state, "WRONG"));
  EXPECT_EQ(h.terminal.beeps().size(), 1u);
  EXPECT_EQ(h.state.errorFlag, ErrorFlag::Set);
  EXPECT_FALSE(h.dir.exists("MENUS1"));
  EXPECT_EQ(h.state.loginRecord, 0);
}

TEST_F(WorkingMenus, PasswordsCompareWithTheirTrailingBlanks) {
  EXPECT_FALSE(buildWorkingMenus(h.state, "BOSS X"));
  EXPECT_FALSE(buildWorkingMenus(h.state, "BOS"));
  // Blanks are part of the comparison: a blank password is the one of the menus without one.
  ASSERT_TRUE(buildWorkingMenus(h.state, ""));
  // Accounts and Main have passwords, so the first definition with a blank one is Stock, the
  // third.
  EXPECT_EQ(h.state.loginRecord, 3);
}

}  // namespace
}  // namespace kl
