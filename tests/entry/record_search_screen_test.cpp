// Search and browse from the entry screen: F3 on an indexed name, a non-indexed town and an
// indexed account number; browse lists of every record; deleted records; Esc in a scan.
#include "main/entry/record_search.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "main/entry/entry_services.h"
#include "platform/bytes.h"
#include "platform/headless_terminal.h"
#include "tests/entry/entry_bench.h"

namespace kl {
namespace {

// NAME indexed, TOWN not, ACCT an indexed number. Record 5 and 6 are deleted.
constexpr const char* kPeople = R"(form PEOPLE
title People
options NNNN
page
 Name [NAME          ] Town [TOWN            ] Acct [ACCT  ]
 Phone [PHONE        ]
end page
field NAME
  indexed
field TOWN
field ACCT
  type INTEGER
  indexed
field PHONE
  autodial
records NAME | TOWN | ACCT | PHONE
  Smith | Hull | 10 | 0113 496 0000
  Blacksmith | York | 20 |
  Smithson | Leeds | 30 |
  Jones | North Hull | 40 |
  deleted: Smithy | Ripon | 50 |
  deleted: Brown | Selby | 60 |
)";

// Twenty records whose names run backwards: record i is named N(21 - i), town T(i).
std::string manyPeople() {
  std::string source = R"(form MANY
title Many
options NNNN
page
 Name [NAME    ] Town [TOWN    ]
end page
field NAME
  indexed
field TOWN
records NAME | TOWN
)";
  char row[40];
  for (int i = 1; i <= 20; ++i) {
    std::snprintf(row, sizeof row, "  N%02d | T%02d\n", 21 - i, i);
    source += row;
  }
  return source;
}

// The same people in a form whose option asks before unsaved changes are abandoned.
std::string askingPeople() {
  std::string source = kPeople;
  source.replace(source.find("form PEOPLE"), 11, "form ASKING");
  source.replace(source.find("title People"), 12, "title Asking");
  source.replace(source.find("options NNNN"), 12, "options YNNN");
  return source;
}

class RecordSearchTest : public ::testing::Test {
 protected:
  RecordSearchTest() : bench({{"people.form", kPeople}, {"many.form", manyPeople()}, {"asking.form", askingPeople()}}) {
    bench.services = entryServices(bench.sys.state, bench.storage);
    bench.sys.state.settings.screenSaver = false;  // the lists are read where the script ends
  }
  // Runs the keys; the script ends while the screen (or a list on it) waits for a key.
  void runUntilWaiting(const std::string& form, const std::string& keys) {
    EXPECT_THROW(bench.run(form, keys), ScriptExhausted);
  }
  std::string row(int r) { return trimRight(bench.sys.row(r)); }
  // The items of a browse list: between the frame's sides on the rows from 4.
  std::vector<std::string> listed() {
    const std::string side = "\u2551";
    std::vector<std::string> items;
    for (int r = 4; r <= 20; ++r) {
      std::string text = row(r);
      size_t left = text.find(side);
      size_t right = left == std::string::npos ? left : text.find(side, left + side.size());
      if (right == std::string::npos) break;
      std::string item = trim(text.substr(left + side.size(), right - left - side.size()));
      if (item.empty() || !std::isdigit(static_cast<unsigned char>(item[0]))) break;
      items.push_back(item);
    }
    return items;
  }

  testing::EntryBench bench;
};

TEST_F(RecordSearchTest, APrefixOnAnIndexedNameListsTheKeysThatStartWithItInKeyOrder) {
  runUntilWaiting("PEOPLE", "smi*{F3}");
  std::vector<std::string> items = listed();
  ASSERT_EQ(items.size(), 2u) << bench.sys.dump();
  EXPECT_EQ(items[0], "1   Smith");
  EXPECT_EQ(items[1], "2   Smithson");
  EXPECT_NE(bench.sys.row(25).find("PgUp/Dn=Browse  F3=Mid-Text Search"), std::string::npos);
}

TEST_F(RecordSearchTest, AChoiceFromTheListIsDisplayed) {
  runUntilWaiting("PEOPLE", "smi*{F3}{Down}{Enter}");
  EXPECT_EQ(row(2), "Record 3 of 6");
  EXPECT_NE(row(3).find("Name Smithson"), std::string::npos);
}

TEST_F(RecordSearchTest, TheMidTextSearchFindsTheNameThatHoldsThePrefixInside) {
  runUntilWaiting("PEOPLE", "smi*{F3}{F3}");
  EXPECT_EQ(row(2), "Record 2 of 6");
  EXPECT_NE(row(3).find("Name Blacksmith"), std::string::npos);
  EXPECT_NE(bench.sys.row(25).find("F3=More"), std::string::npos);
}

TEST_F(RecordSearchTest, AnExactNumberIsFoundThroughItsIndexWithoutAList) {
  runUntilWaiting("PEOPLE", "{Enter}{Enter}30{F3}");
  EXPECT_EQ(row(2), "Record 3 of 6");
}

TEST_F(RecordSearchTest, NothingFoundKeepsTheRecord) {
  runUntilWaiting("PEOPLE", "{F5}{wait 100}{F6}zz*{F3}");
  EXPECT_EQ(row(2), "Record 1 of 6");
}

// A non-indexed town: the first pass from record 1 matches at the start of the field, the
// second (F3=More) anywhere after its first character.
TEST_F(RecordSearchTest, ANonIndexedSearchGoesOnToThePartMatchPass) {
  runUntilWaiting("PEOPLE", "{Enter}hull{F3}");
  EXPECT_EQ(row(2), "Record 1 of 6");
  runUntilWaiting("PEOPLE", "{Enter}hull{F3}{wait 100}{F3}");
  EXPECT_EQ(row(2), "Record 4 of 6");
  EXPECT_NE(row(3).find("Town North Hull"), std::string::npos);
  // After the last match the search has nothing more and the record stays.
  runUntilWaiting("PEOPLE", "{Enter}hull{F3}{wait 100}{F3}{wait 100}{F3}");
  EXPECT_EQ(row(2), "Record 4 of 6");
}

TEST_F(RecordSearchTest, DeletedRecordsAreFoundOnlyWhileDeletedRecordsAreViewed) {
  runUntilWaiting("PEOPLE", "{Enter}selby{F3}");
  EXPECT_EQ(row(2), "New Record 7");
  runUntilWaiting("PEOPLE", "smithy{F3}");
  EXPECT_EQ(row(2), "New Record 7");
  // Viewing deleted records the file is read even for the indexed name.
  runUntilWaiting("PEOPLE", "{F10}{wait 100}{Enter}{F6}selby{F3}");
  EXPECT_EQ(row(2).substr(0, 13), "Record 6 of 6") << row(2);
}

TEST_F(RecordSearchTest, EscDuringAScanChangesNothing) {
  runUntilWaiting("PEOPLE", "{Enter}hull{F3}{Esc}");
  EXPECT_EQ(row(2), "New Record 7");
  EXPECT_NE(row(3).find("Town hull"), std::string::npos);
}

// The value searched for is typed into the current field; changes to the other fields are
// asked about before the record found replaces the one shown.
TEST_F(RecordSearchTest, UnsavedChangesAreAskedAboutBeforeTheRecordFoundIsShown) {
  const std::string keys = "{F5}{wait 100}{Enter}X{Tab}{F6}smi*{F3}{Down}{Enter}{wait 100}";
  runUntilWaiting("ASKING", keys);
  EXPECT_NE(row(7).find("Abandon the unsaved changes ?"), std::string::npos) << bench.sys.dump();
  runUntilWaiting("ASKING", keys + "n");
  EXPECT_EQ(row(2), "Record 1 of 6");
  EXPECT_NE(row(3).find("Town XHull"), std::string::npos) << bench.sys.dump();
  runUntilWaiting("ASKING", keys + "y");
  EXPECT_EQ(row(2), "Record 3 of 6");
  // Only the searched field changed: no question.
  runUntilWaiting("ASKING", "{F5}{wait 100}{F6}smi*{F3}{Down}{Enter}");
  EXPECT_EQ(row(2), "Record 3 of 6");
}

struct BrowseCase {
  const char* name;
  const char* keys;
  std::vector<std::string> first, last;  // the first and last item of the list shown
};

TEST_F(RecordSearchTest, AStarListsEveryRecordSeventeenAtATime) {
  const BrowseCase cases[] = {
      {"file order without an index", "{Enter}*{F3}", {"1   T01"}, {"17  T17"}},
      {"the next page of the file", "{Enter}*{F3}{PgDn}", {"1   T18"}, {"3   T20"}},
      {"PgUp at the start stays on record 1", "{Enter}*{F3}{PgUp}", {"1   T01"}, {"17  T17"}},
      {"back from the short last page", "{Enter}*{F3}{PgDn}{PgUp}", {"1   T01"}, {"17  T17"}},
      {"key order with an index", "*{F3}", {"1   N01"}, {"17  N17"}},
      {"the next page of the index", "*{F3}{PgDn}", {"1   N18"}, {"3   N20"}},
      {"back to the first page of the index", "*{F3}{PgDn}{PgUp}", {"1   N01"}, {"17  N17"}},
  };
  for (const BrowseCase& c : cases) {
    SCOPED_TRACE(c.name);
    runUntilWaiting("MANY", c.keys);
    std::vector<std::string> items = listed();
    ASSERT_FALSE(items.empty()) << bench.sys.dump();
    EXPECT_EQ(items.front(), c.first[0]);
    EXPECT_EQ(items.back(), c.last[0]);
    EXPECT_NE(bench.sys.row(25).find("PgUp/Dn=Browse"), std::string::npos);
  }
}

TEST_F(RecordSearchTest, APickFromAnIndexPageBeyondTheFirstIsTheRecordOfThatKey) {
  // N18 is record 3.
  runUntilWaiting("MANY", "*{F3}{PgDn}{Enter}");
  EXPECT_EQ(row(2), "Record 3 of 20");
}

}  // namespace
}  // namespace kl
