// The data entry screen over small designer-built forms: records added, changed, found and
// deleted with the keys of the key table, and the files they leave behind.
#include "main/entry/entry_screen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "main/storage/field_values.h"
#include "main/storage/form_locks.h"
#include "main/storage/form_records.h"
#include "platform/bytes.h"
#include "tests/entry/entry_bench.h"
#include "tests/faults/store_checks.h"

namespace kl {
namespace {

// CODE is unique (so indexed), NAME indexed and mandatory, TOTAL derived, NOTE mandatory
// while QTY is above 10, DAY a date.
constexpr const char* kItems = R"(form ITEMS
title Items
options YYNN
page
 Code [CODE    ] Name [NAME          ] Qty [QTY   ]
 Price [PRICE     ] Total [TOTAL     ] Day [DAY   ]
 Note [NOTE      ]
end page
field CODE
  type INTEGER
  unique
field NAME
  indexed
  mandatory
  message A name, please.
field QTY
  type INTEGER
  help How many
field PRICE
  type FIXED POINT
field TOTAL
  type FIXED POINT
  no entry
  formula QTY * PRICE
field DAY
  type DATE
field NOTE
  mandatory when QTY > 10
records CODE | NAME | QTY | PRICE | TOTAL
  1 | Anchor | 2 | 10.00 | 20.00
  2 | Buoy | 1 | 5.50 | 5.50
  3 | Cleat | 4 | 1.25 | 5.00
)";

class EntryScreenTest : public ::testing::Test {
 protected:
  EntryScreenTest() : bench(std::map<std::string, std::string>{{"items.form", kItems}}) {}

  Record record(int32_t n) {
    FormDefinition form = bench.form("ITEMS");
    FormRecords records(bench.sys.files, form, bench.storage.indexes);
    Record r;
    records.readRecord(n, r);
    return r;
  }
  int32_t count() {
    FormDefinition form = bench.form("ITEMS");
    FormRecords records(bench.sys.files, form, bench.storage.indexes);
    return records.recordCount();
  }
  void expectSoundStore() {
    FormDefinition form = bench.form("ITEMS");
    testing::IndexAgreement agreement = testing::compareIndexes(bench.sys.files, form);
    EXPECT_TRUE(agreement.agrees()) << agreement.describe();
  }
  std::string row(int r) { return bench.sys.row(r); }

  testing::EntryBench bench;
};

TEST_F(EntryScreenTest, ANewRecordIsTypedSavedAndFoundAgain) {
  bench.run("ITEMS", "7{Enter}Davit{Enter}3{Enter}250{Enter}{F2}{wait 500}{F4}{wait 100}{Esc}");
  ASSERT_EQ(count(), 4);
  Record r = record(4);
  EXPECT_EQ(trimRight(r.values[1]), "Davit");
  EXPECT_EQ(storedNumber(r.values[0]), 7);
  EXPECT_EQ(storedNumber(r.values[3]), 2.5);
  EXPECT_EQ(storedNumber(r.values[4]), 7.5);  // derived from QTY and PRICE
  expectSoundStore();
}

TEST_F(EntryScreenTest, TheScreenShowsTheStatusTheFieldsAndTheHelp) {
  bench.run("ITEMS", "{F5}{Enter}{Enter}{wait 10}{Esc}");
  // Row 2 and the values of record 1 as the field loop left them.
  EXPECT_EQ(trimRight(row(2)), "Record 1 of 3");
  EXPECT_EQ(trimRight(row(1)).substr(0, 5), "Items");
  EXPECT_EQ(bench.sys.text(3, 7, 16), "         1");
  EXPECT_EQ(bench.sys.text(4, 27, 38), "       20.00");
}

TEST_F(EntryScreenTest, F4OnANewRecordGoesToTheLastAndF5OnTheLastToANewOne) {
  bench.run("ITEMS", "{F4}{wait 10}{Esc}");
  EXPECT_EQ(trimRight(row(2)), "Record 3 of 3");
  bench.run("ITEMS", "{F4}{F5}{wait 10}{Esc}");
  EXPECT_EQ(trimRight(row(2)), "New Record 4");
}

TEST_F(EntryScreenTest, AChangedRecordIsRewrittenAndAnUnchangedOneLeavesTheIndexesAlone) {
  std::string name = bench.file("ITEMS.2"), code = bench.file("ITEMS.1");
  bench.run("ITEMS", "{F5}{F2}{wait 500}{Esc}");
  EXPECT_EQ(bench.file("ITEMS.2"), name);
  EXPECT_EQ(bench.file("ITEMS.1"), code);
  bench.run("ITEMS", "{F5}{Enter}{F6}Bollard{Enter}{F2}{wait 500}{Esc}");
  EXPECT_EQ(trimRight(record(1).values[1]), "Bollard");
  EXPECT_NE(bench.file("ITEMS.2"), name);
  EXPECT_EQ(count(), 3);
  expectSoundStore();
}

// Another terminal holds the form with a procedure's LOCK (its own lock registry, as another
// program's): reading goes on, but a save waits a moment, then says the form is busy and
// keeps the record to be saved again.
TEST_F(EntryScreenTest, ASaveRefusedForAnotherTerminalsLockKeepsTheRecordToSaveAgain) {
  FormLocks otherTerminal(bench.sys.files);
  ASSERT_TRUE(otherTerminal.lockRequest("ITEMS", kLockByProcedure));
  bench.sys.terminal.setPatience(1000);
  EXPECT_THROW(bench.run("ITEMS", "7{Enter}Davit{Enter}{F2}"), ScriptExhausted);
  EXPECT_EQ(trim(bench.sys.text(11, 11, 69)), "The form is busy on another terminal.");
  EXPECT_EQ(trim(bench.sys.text(12, 11, 69)), "The record is kept: press F2 to save it again.");
  EXPECT_EQ(count(), 3);

  std::thread unlock([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    otherTerminal.lockRelease("ITEMS", kLockByProcedure);
  });
  // Refused once more, then, the box gone, the same values saved with F2.
  bench.run("ITEMS", "7{Enter}Davit{Enter}{F2}{Enter}{wait 10}{F2}{wait 500}{Esc}");
  unlock.join();
  ASSERT_EQ(count(), 4);
  EXPECT_EQ(trimRight(record(4).values[1]), "Davit");
  expectSoundStore();
}

TEST_F(EntryScreenTest, AUniqueClashBlocksTheSaveWithTheCursorOnTheField) {
  bench.sys.terminal.setPatience(1000);
  EXPECT_THROW(bench.run("ITEMS", "2{Enter}Spare{Enter}{F2}"), ScriptExhausted);
  EXPECT_EQ(count(), 3);
  EXPECT_EQ(bench.sys.terminal.beeps().size(), 1u);
  EXPECT_EQ(bench.sys.console().cursorRow(), 3);
  EXPECT_EQ(bench.sys.console().cursorColumn(), 16);  // the integer editor's right end
  EXPECT_EQ(trim(bench.sys.text(3, 7, 16)), "2");
}

TEST_F(EntryScreenTest, MandatoryFieldsBlockTheSaveAlwaysOrWhileTheirFormulaHolds) {
  bench.sys.terminal.setPatience(1000);
  // NAME is always mandatory: the cursor goes to it.
  EXPECT_THROW(bench.run("ITEMS", "7{Enter}{Enter}{F2}"), ScriptExhausted);
  EXPECT_EQ(count(), 3);
  EXPECT_EQ(bench.sys.console().cursorRow(), 3);
  EXPECT_EQ(bench.sys.console().cursorColumn(), 23);
  // NOTE is mandatory while QTY > 10.
  bench.run("ITEMS", "8{Enter}Eye{Enter}11{Enter}{F2}{wait 2500}{Esc}{wait 50}y");
  EXPECT_EQ(count(), 3);
  bench.run("ITEMS", "8{Enter}Eye{Enter}5{Enter}{F2}{wait 500}{Esc}");
  EXPECT_EQ(count(), 4);
  expectSoundStore();
}

TEST_F(EntryScreenTest, DeletingAskFirstAndDeletedRecordsAreViewedApart) {
  bench.run("ITEMS", "{F5}{F7}{wait 50}n{F7}{wait 50}y{wait 1000}{Esc}");
  EXPECT_EQ(record(1).status, kDeletedRecord);
  EXPECT_EQ(record(2).status, kLiveRecord);
  expectSoundStore();
  // F10 shows the deleted record; Esc goes back to the active ones.
  bench.run("ITEMS", "{F10}{wait 10}{Esc}{wait 10}{Esc}");
  bench.sys.terminal.setPatience(1000);
  EXPECT_THROW(bench.run("ITEMS", "{F10}"), ScriptExhausted);
  EXPECT_EQ(trimRight(row(2)).substr(0, 13), "Record 1 of 3");
  EXPECT_EQ(row(2).substr(57, 7), "Deleted");
}

TEST_F(EntryScreenTest, SaveAsNewCopiesTheRecordAndLeavesTheOriginal) {
  bench.run("ITEMS", "{F5}{F6}9{Enter}{F8}{wait 500}{Esc}");
  ASSERT_EQ(count(), 4);
  EXPECT_EQ(storedNumber(record(1).values[0]), 1);
  EXPECT_EQ(storedNumber(record(4).values[0]), 9);
  EXPECT_EQ(trimRight(record(4).values[1]), "Anchor");
  expectSoundStore();
}

TEST_F(EntryScreenTest, TheSecondF6ClearsTheRecordAfterTheQuestion) {
  bench.sys.terminal.setPatience(1000);
  // The ask option is Y: a second F6 with changes asks first.
  EXPECT_THROW(bench.run("ITEMS", "5{Enter}Hook{F6}{F6}"), ScriptExhausted);
  EXPECT_NE(row(7).find("Abandon the unsaved changes ? (y/n)"), std::string::npos);
}

TEST(EntryScreenOptions, WithoutTheAskOptionTheSecondF6ClearsAtOnce) {
  std::string form = kItems;
  form.replace(form.find("options YYNN"), 12, "options NYNN");
  testing::EntryBench bench(std::map<std::string, std::string>{{"items.form", form}});
  bench.sys.terminal.setPatience(1000);
  EXPECT_THROW(bench.run("ITEMS", "5{Enter}Hook{F6}{F6}"), ScriptExhausted);
  EXPECT_EQ(trim(bench.sys.text(3, 7, 16)), "");
  EXPECT_EQ(trim(bench.sys.text(3, 23, 36)), "");
}

TEST_F(EntryScreenTest, F9GoesToARecordNumberAndBeyondTheCountToTheLast) {
  bench.sys.terminal.setPatience(1000);
  EXPECT_THROW(bench.run("ITEMS", "{F9}2{Enter}"), ScriptExhausted);
  EXPECT_EQ(trimRight(row(2)), "Record 2 of 3");
  EXPECT_THROW(bench.run("ITEMS", "{F9}9{Enter}"), ScriptExhausted);
  EXPECT_EQ(trimRight(row(2)), "Record 3 of 3");
}

}  // namespace
}  // namespace kl

namespace kl {
namespace {

// 25 records visited one after the other with F5: the stack keeps the last 20 left, and F11
// goes back through them newest first, then stops.
TEST(EntryScreenVisited, AFullStackStillReturnsToTheMostRecentRecordsInReverseOrder) {
  std::string source =
      "form LOG\ntitle Log\noptions NNNN\npage\n Entry [ENTRY ]\nend page\nfield ENTRY\n  type INTEGER\n"
      "records ENTRY\n";
  for (int i = 1; i <= 25; ++i) source += "  " + std::to_string(i) + "\n";
  testing::EntryBench bench(std::map<std::string, std::string>{{"log.form", source}});
  bench.sys.state.settings.screenSaver = false;
  std::string visit;
  for (int i = 1; i <= 22; ++i) visit += "{F5}{wait 10}";  // records 1..22; 1..21 were left
  struct Step {
    int f11;
    const char* status;
  };
  for (Step step : {Step{1, "Record 21 of 25"}, Step{3, "Record 19 of 25"}, Step{20, "Record 2 of 25"},
                    Step{24, "Record 2 of 25"}}) {
    std::string keys = visit;
    for (int i = 0; i < step.f11; ++i) keys += "{F11}{wait 10}";
    SCOPED_TRACE(step.f11);
    EXPECT_THROW(bench.run("LOG", keys), ScriptExhausted);
    EXPECT_EQ(trimRight(bench.sys.row(2)), step.status);
  }
}

}  // namespace
}  // namespace kl

namespace kl {
namespace {

TEST(EntryScreenOpening, AMissingDefinitionIsNamedAndWaitsForAKey) {
  testing::EntryBench bench(std::map<std::string, std::string>{{"items.form", kItems}});
  bench.sys.state.settings.screenSaver = false;
  const std::vector<std::string>& messages = bench.sys.state.messages;
  ASSERT_GE(messages.size(), 6u);
  EXPECT_THROW(bench.run("NOPE", ""), ScriptExhausted);
  std::string expected = messages[3] + "\"NOPE.DEF\"" + messages[4];
  EXPECT_EQ(trim(bench.sys.row(7)), trim(expected));
  EXPECT_EQ(bench.sys.terminal.beeps().size(), 1u);
  bench.run("NOPE", "x");  // a key closes it
  EXPECT_TRUE(bench.sys.terminal.scriptDone());
}

TEST(EntryScreenOpening, AFormWithoutAnEnterableFieldSaysSoAndCloses) {
  constexpr const char* kShown =
      "form SHOWN\ntitle Shown\npage\n Total [TOTAL ]\nend page\nfield TOTAL\n"
      "  type INTEGER\n  no entry\n  formula 1 + 2\n";
  testing::EntryBench bench(std::map<std::string, std::string>{{"shown.form", kShown}});
  int64_t start = bench.sys.terminal.localMilliseconds();
  bench.run("SHOWN", "");  // closes without a key
  EXPECT_GE(bench.sys.terminal.localMilliseconds() - start, 2000);
  // The box as it was shown during the pause (code page 437 bytes of row 10).
  ASSERT_FALSE(trim(bench.sys.state.messages[5]).empty());
  const ScreenImage& shown = bench.sys.terminal.presented();
  std::string row10(shown.chars.begin() + 9 * kColumns, shown.chars.begin() + 10 * kColumns);
  EXPECT_NE(row10.find(trim(bench.sys.state.messages[5])), std::string::npos) << row10;
  EXPECT_EQ(bench.sys.terminal.beeps().size(), 1u);
}

}  // namespace
}  // namespace kl
