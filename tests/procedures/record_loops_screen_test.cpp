// Record loops over designer-built forms of a few hundred records: the order and the
// records each selection visits, checked against a model of the records; writes that
// keep the indexes in step; NEW RECORD, DO, nesting and the statements on whole forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "main/storage/form_definition.h"
#include "main/storage/sequence_counter.h"
#include "platform/bytes.h"
#include "tests/faults/store_checks.h"
#include "tests/procedures/procedure_fixture.h"

namespace kl {
namespace {

// One record of the model that the tests compare a run with. It holds what the form was built
// from, and nothing a run does changes it.
struct Item {
  int record;  // 1-based
  int code;
  std::string name;
  int qty;
  bool live;
};

// The form Stock (base STOCK): CODE unique, NAME and QTY indexed, TWICE derived from QTY.
// Names repeat (in other letter cases too) and quantities repeat often; one record in
// seven is deleted.
struct StockFixture : testing::ProcedureFixture {
  // The same arguments give the same records on every platform: the standard fixes the output of
  // mt19937, and plain remainders are used because the library's distributions may differ between
  // implementations.
  explicit StockFixture(int records = 300, unsigned seed = 7) {
    std::mt19937 random(seed);
    const char* names[] = {"anchor", "Buoy", "CLEAT", "davit", "Fender", "hook", "Line", "rope"};
    std::string rows;
    for (int i = 1; i <= records; ++i) {
      // Braces evaluate their values from left to right, so the name is drawn before the quantity.
      // Codes are three times the record number, quantities run from 0 to 59, and records 3, 10,
      // 17 and so on are deleted.
      Item item{i, i * 3, names[random() % 8], static_cast<int>(random() % 60), i % 7 != 3};
      // This draw is made for every record, whatever the name, so each record uses three. About a
      // third of the names become upper case, which gives equal keys in different letter cases.
      if (random() % 3 == 0) item.name = upperCase(item.name);
      items.push_back(item);
      // TWICE is written out as twice the quantity, in agreement with the form's formula.
      rows += std::string(item.live ? "  " : "deleted: ") + std::to_string(item.code) + " | " + item.name + " | " +
              std::to_string(item.qty) + " | " + std::to_string(item.qty * 2) + "\n";
    }
    // The built form has CODE, NAME, QTY and TWICE at fields[1] to fields[4], which the tests use
    // to find offsets in a record.
    source("stock.form",
           "form STOCK\ntitle Stock\npage\n[CODE  ] [NAME      ] [QTY ] [TWICE ]\nend page\n"
           "field CODE\n  type INTEGER\n  unique\nfield NAME\n  indexed\nfield QTY\n  type INTEGER\n  indexed\n"
           "field TWICE\n  type INTEGER\n  formula QTY * 2\n  no entry\nrecords CODE | NAME | QTY | TWICE\n" +
               rows);
  }

  // Keeps the order of the record numbers, which the expected lists rely on.
  std::vector<Item> live() const {
    std::vector<Item> out;
    for (const Item& i : items)
      if (i.live) out.push_back(i);
    return out;
  }
  // Reads the definition from the directory anew at each call. The form must have been built
  // before, since the result is dereferenced unchecked.
  FormDefinition form() { return *FormDefinition::read(files, "", "STOCK", FormLoadSettings{}).form; }
  // Compares the form's indexes with its records as they stand on disk, so it belongs after the
  // run.
  void expectIndexesAgree() {
    testing::IndexAgreement agreement = testing::compareIndexes(files, form());
    EXPECT_TRUE(agreement.agrees()) << agreement.describe();
  }

  // Holds the deleted records too, so record r is items[r - 1].
  std::vector<Item> items;
};

const std::string kVariables = "DECLARE VARIABLES\nN AS NUMBER\nP AS NUMBER\nT AS TEXT\nEND\n";
// Appends the record number of each record visited to T.
const std::string kCollect = "T = Jointext(T, STOCK.RECORD NUMBER, \",\")\n";

// Ends each number with a comma, the last one too, because that is how kCollect builds T.
std::string recordList(const std::vector<Item>& items) {
  std::string list;
  for (const Item& i : items) list += std::to_string(i.record) + ",";
  return list;
}

std::string upperName(const Item& i) { return upperCase(i.name); }

TEST(RecordLoop, WithoutWithVisitsTheLiveRecordsInRecordOrder) {
  StockFixture f;
  // The form is called by its title, Stock, in FOR, while its fields carry the base name STOCK.
  f.procedure("VISIT", "Visit", kVariables + "FOR Stock\n" + kCollect + "NEXT\n");
  f.build();
  f.run("Visit");
  EXPECT_EQ(f.value("T"), recordList(f.live()));
  EXPECT_FALSE(f.end().failed()) << f.end().errorMessage;
}

TEST(RecordLoop, EqualsVisitsEveryEqualKeyAndWithUniqueTheFirst) {
  StockFixture f;
  // The three loops spell the name in three letter cases. The first leaves the number of copies in
  // N, the last takes one off for each record it visits, and so N ends at 0 only if both agree. P
  // counts the single pass of the UNIQUE loop.
  f.procedure("EQUAL", "Equal",
              kVariables + "FOR Stock WITH NAME = \"fender\"\n" + kCollect +
                  "N = STOCK.TOTAL COPIES\nNEXT\nFOR Stock WITH NAME = \"Fender\" UNIQUE\nP = P + 1\nNEXT\n"
                  "FOR Stock WITH NAME = \"FENDER\" NO LOCK\nN = N - 1\nNEXT\n");
  f.build();
  f.run("Equal");
  std::vector<Item> fenders;
  for (const Item& i : f.live())
    if (upperName(i) == "FENDER") fenders.push_back(i);
  // Guards the test itself: with few or no such records the lists would agree without showing
  // anything.
  ASSERT_GT(fenders.size(), 5u);
  EXPECT_EQ(f.value("T"), recordList(fenders)) << "keys compare without regard to case, then by record";
  EXPECT_EQ(f.value("N"), "0") << "the copies counted, and NO LOCK visiting as many";
  EXPECT_EQ(f.value("P"), "1");
  EXPECT_FALSE(f.dir.exists("11")) << "the private copy of the index goes with its loop";
}

// Quantities held once, a few times, or by deleted records too: an inner UNIQUE loop per
// record counts the live copies of its key, however many there are.
TEST(RecordLoop, TotalCopiesOfAnInnerUniqueLoopCountsTheLiveCopiesOfTheKey) {
  // Sixty records spread over sixty possible quantities, so that many quantities occur once and
  // others several times.
  StockFixture f(60, 11);
  // The outer loop takes the alias K so that STOCK names the inner loop's record and K.QTY still
  // reads the outer one.
  f.procedure("COPIES", "Copies",
              kVariables +
                  "FOR Stock ALIAS K\nFOR Stock WITH QTY = K.QTY UNIQUE\nT = Jointext(T, STOCK.TOTAL COPIES, \",\")\n"
                  "NEXT\nNEXT\n");
  f.build();
  f.run("Copies");
  std::vector<Item> live = f.live();
  std::string expected;
  int singles = 0;
  for (const Item& i : live) {
    // Counts the record itself as well, so a quantity held once gives 1. Deleted records are
    // already left out of live.
    int copies =
        static_cast<int>(std::count_if(live.begin(), live.end(), [&](const Item& o) { return o.qty == i.qty; }));
    singles += copies == 1;
    expected += std::to_string(copies) + ",";
  }
  ASSERT_GT(singles, 5) << "the fixture holds keys held once";
  EXPECT_EQ(f.value("T"), expected);
  EXPECT_FALSE(f.end().failed()) << f.end().errorMessage;
}

TEST(RecordLoop, ReverseOrderWithUniqueGivesOneRecordPerKey) {
  StockFixture f;
  f.procedure(
      "REV", "Reverse",
      kVariables + "FOR Stock WITH NAME IN REVERSE ORDER UNIQUE\nT = Jointext(T, Upper(STOCK.NAME), \",\")\nNEXT\n");
  f.build();
  f.run("Reverse");
  // Upper-case names in a set sorted downwards give one entry per key in reverse order. The
  // procedure uses Upper as well, so it does not matter which spelling of a key the loop stops at.
  std::set<std::string, std::greater<>> names;
  for (const Item& i : f.live()) names.insert(upperName(i));
  std::string expected;
  for (const std::string& n : names) expected += n + ",";
  EXPECT_EQ(f.value("T"), expected);
}

// The visiting order of each selection on the number index, against the model: keys
// ascending, equal keys by record number, and the other way round for the descending modes.
TEST(RecordLoop, EverySelectionVisitsInTheModelsOrder) {
  StockFixture f(400, 11);
  struct Mode {
    const char* criterion;
    std::function<bool(int qty)> selects;
    bool descending;
  };
  // The conditions with < and <= walk down from their limit, so they count as descending. "=>" and
  // "=<" are other spellings of ">=" and "<=". The largest quantity is 59, so "QTY > 59" must
  // visit nothing.
  const Mode modes[] = {
      {"QTY IN ORDER", [](int) { return true; }, false},   {"QTY IN REVERSE ORDER", [](int) { return true; }, true},
      {"QTY >= 30", [](int q) { return q >= 30; }, false}, {"QTY => 31", [](int q) { return q >= 31; }, false},
      {"QTY > 30", [](int q) { return q > 30; }, false},   {"QTY <= 12", [](int q) { return q <= 12; }, true},
      {"QTY =< 0", [](int q) { return q <= 0; }, true},    {"QTY < 12", [](int q) { return q < 12; }, true},
      {"QTY > 59", [](int q) { return q > 59; }, false},   {"QTY = 17", [](int q) { return q == 17; }, false},
  };
  // Each selection collects into a variable of its own, T0 to T9, so one run covers them all.
  std::string statements = "DECLARE VARIABLES\n";
  for (size_t m = 0; m < std::size(modes); ++m) statements += "T" + std::to_string(m) + " AS TEXT\n";
  statements += "END\n";
  for (size_t m = 0; m < std::size(modes); ++m) {
    std::string t = "T" + std::to_string(m);
    statements += std::string("FOR Stock WITH ") + modes[m].criterion + "\n" + t + " = Jointext(" + t +
                  ", STOCK.RECORD NUMBER, \",\")\nNEXT\n";
  }
  f.procedure("MODES", "Modes", statements);
  f.build();
  f.run("Modes");
  for (size_t m = 0; m < std::size(modes); ++m) {
    std::vector<Item> chosen;
    for (const Item& i : f.live())
      if (modes[m].selects(i.qty)) chosen.push_back(i);
    // The stable sort keeps equal quantities in record order, and reversing the whole list then
    // turns those round too. Records 4 and 9 with equal quantities come as 9, 4 in a descending
    // loop; sorting with the comparison reversed would leave them as 4, 9.
    std::stable_sort(chosen.begin(), chosen.end(), [](const Item& a, const Item& b) { return a.qty < b.qty; });
    if (modes[m].descending) std::reverse(chosen.begin(), chosen.end());
    EXPECT_EQ(f.value("T" + std::to_string(m)), recordList(chosen)) << modes[m].criterion;
  }
}

TEST(RecordLoop, SkipRecordAndSkipGroupLeaveTheRestOfTheBody) {
  StockFixture f;
  // SKIP GROUP goes on to the next name, so N rises by 1 per distinct name; the 1000 would show if
  // the rest of the body ran. SKIPREC goes on to the next record, so P counts the quantities up to
  // 20.
  f.procedure("SKIP", "Skip",
              kVariables +
                  "FOR Stock WITH NAME IN ORDER\nN = N + 1\nIF 1 = 1 THEN SKIP GROUP\nN = N + 1000\nNEXT\n"
                  "FOR Stock\nIF STOCK.QTY > 20 THEN SKIPREC\nP = P + 1\nNEXT\n");
  f.build();
  f.run("Skip");
  std::set<std::string> names;
  size_t small = 0;
  for (const Item& i : f.live()) {
    names.insert(upperName(i));
    small += i.qty <= 20;
  }
  EXPECT_EQ(f.value("N"), std::to_string(names.size())) << "one record of each key, and none of the skipped body";
  EXPECT_EQ(f.value("P"), std::to_string(small));
}

TEST(RecordLoop, TheSystemFieldsCountTheKeysAndNumberTheRecords) {
  StockFixture f(40);
  // Codes rise with the record numbers, so the first loop ends on the last live record. The second
  // leaves after one pass, since its values do not depend on the record.
  f.procedure("COUNT", "Count",
              kVariables +
                  "FOR Stock WITH CODE IN ORDER\nN = STOCK.TOTAL RECORDS\nP = STOCK.RECORD NUMBER\nNEXT\n"
                  "FOR Stock\nT = Jointext(STOCK.TOTAL RECORDS, \"/\", STOCK.SEQUENCE)\nEXIT FOR\nNEXT\n");
  f.build();
  f.run("Count");
  EXPECT_EQ(f.value("N"), std::to_string(f.live().size())) << "the keys the index counts";
  EXPECT_EQ(f.value("P"), std::to_string(f.live().back().record));
  // Of the 40 slots 6 are deleted, so this loop's total differs from the 34 keys counted above.
  // The sequence stands at 41, the number after the last record.
  EXPECT_EQ(f.value("T"), "40/41") << "without an index the record slots; the sequence counter";
}

TEST(RecordLoop, AFormOfAnotherDirectoryIsNamedInBrackets) {
  StockFixture f(30);
  f.build();
  // Builds the same form a second time into ARCHIVE before the procedure's source is added. The
  // run then clears the records in the data directory, so any record it counts must come from the
  // archive.
  testing::buildFolders({f.sourceFolder()}, f.dir.path() + "/ARCHIVE");
  f.procedure("OTHER", "Other",
              kVariables + "CLEAR RECORDS FROM Stock\nFOR Stock (ARCHIVE) WITH CODE IN ORDER\nN = N + 1\nNEXT\n");
  f.build();
  f.run("Other");
  EXPECT_FALSE(f.end().failed()) << f.end().errorMessage;
  EXPECT_EQ(f.value("N"), std::to_string(f.live().size())) << "the archive's records, the data directory's cleared";
}

TEST(RecordLoop, PrivateLoopsWorkOnTheTerminalsOwnFiles) {
  StockFixture f(10);
  f.procedure("MINE", "Mine",
              kVariables +
                  "FOR Stock NEW RECORD PRIVATE\nSTOCK.CODE = 77\nNEXT\nFOR Stock PRIVATE\nN = N + 1\nNEXT\n"
                  "CLEAR RECORDS FROM Stock PRIVATE\nFOR Stock PRIVATE\nP = P + 1\nNEXT\n");
  f.build();
  // The counter and the data file are noted after the build and before the run, to show that the
  // private loops touch neither.
  double sequence = readSequenceCounter(f.files, "STOCK.DEF");
  std::string data = f.dir.read("STOCK.DAT");
  f.run("Mine");
  EXPECT_EQ(f.value("N"), "1") << "the private file holds the one new record";
  EXPECT_EQ(f.value("P"), "0") << "and was cleared";
  EXPECT_EQ(f.dir.read("STOCK.DAT"), data) << "the form's own records stay as they were";
  EXPECT_EQ(readSequenceCounter(f.files, "STOCK.DEF"), sequence);
}

TEST(RecordLoop, ANewRecordLoopAppendsOneRecordEachTimeItRuns) {
  StockFixture f(20);
  // FOR ... NEW RECORD makes one pass per run and needs no UPDATE RECORD; the DO around it runs it
  // three times, with codes 1001 to 1003.
  f.procedure("ADD", "Add",
              kVariables +
                  "DO\nN = N + 1\nFOR Stock NEW RECORD\nSTOCK.CODE = 1000 + N\nSTOCK.NAME = \"new\"\n"
                  "STOCK.QTY = N\nNEXT\nIF N = 3 THEN EXIT DO\nLOOP\n");
  f.build();
  double sequence = readSequenceCounter(f.files, "STOCK.DEF");
  f.run("Add");
  EXPECT_FALSE(f.end().failed()) << f.end().errorMessage;
  FormDefinition form = f.form();
  EXPECT_EQ(readSequenceCounter(f.files, "STOCK.DEF"), sequence + 3);
  std::string data = f.dir.read("STOCK.DAT");
  // Deleted records keep their slots, so the file has the 20 built ones and 3 new ones.
  ASSERT_EQ(data.size(), size_t(form.recordLength) * 23);
  std::string last = data.substr(data.size() - size_t(form.recordLength));
  // The first byte of a record is its status, L for live and D for deleted.
  EXPECT_EQ(last[0], 'L');
  EXPECT_EQ(getDouble(last, size_t(form.fields[1].offset)), 1003);
  EXPECT_EQ(getDouble(last, size_t(form.fields[4].offset)), 6) << "TWICE derived before the record was written";
  f.expectIndexesAgree();
}

TEST(RecordLoop, TwoNewRecordLoopsOfOneFormEachAppendAfterTheOther) {
  StockFixture f(5);
  // The two loops take turns, so the records are stored as 101, 201, 102, 202 and so on. The last
  // loop reads them through the index on CODE, which puts them in order, and "> 99" leaves out the
  // five built records with codes 3 to 15.
  f.procedure("BOTH", "Both",
              kVariables +
                  "DO\nN = N + 1\nFOR Stock NEW RECORD\nSTOCK.CODE = 100 + N\nNEXT\n"
                  "FOR Stock ALIAS B NEW RECORD\nB.CODE = 200 + N\nNEXT\nIF N = 3 THEN EXIT DO\nLOOP\n"
                  "FOR Stock WITH CODE > 99\nT = Jointext(T, STOCK.CODE, \",\")\nP = STOCK.SEQUENCE\nNEXT\n");
  f.build();
  f.run("Both");
  EXPECT_EQ(f.value("T"), "101,102,103,201,202,203,");
  // With five built records the counter stands at 6, and six new records move it on to 12.
  EXPECT_EQ(f.value("P"), std::to_string(5 + 1 + 6)) << "each new record took the next counter";
  f.expectIndexesAgree();
}

TEST(RecordLoop, AForRunAgainInsideADoKeepsItsFormLoaded) {
  StockFixture f(30);
  // Both statements after THEN belong to the IF, so the first pass neither lists nor leaves. The
  // listing is therefore made after the FOR has run twice, when fields loaded a second time would
  // show.
  f.procedure("AGAIN", "Again",
              kVariables +
                  "DO\nFOR Stock WITH CODE IN ORDER\nN = N + 1\nNEXT\nP = P + 1\n"
                  "IF P = 2 THEN LIST VARIABLES: EXIT DO\nLOOP\n");
  f.build();
  f.run("Again");
  EXPECT_EQ(f.value("N"), std::to_string(2 * f.live().size())) << "the traversal starts again";
  std::string listing = f.dir.read("PROCVAR.R1");
  size_t first = listing.find(" STOCK.CODE.");
  ASSERT_NE(first, std::string::npos);
  // The second search starts one character past the first hit, so that it finds only another
  // entry.
  EXPECT_EQ(listing.find(" STOCK.CODE.", first + 1), std::string::npos) << "the form's fields stand once";
}

TEST(RecordLoop, DeletingInsideAnIndexedLoopLeavesTheRestOfTheTraversal) {
  StockFixture f;
  // Each deletion affects the very index the loop is walking. N counts before the deletion, so a
  // record passed over because of it would leave N short.
  f.procedure("PURGE", "Purge",
              kVariables + "FOR Stock WITH NAME IN ORDER\nN = N + 1\nIF STOCK.QTY > 30 THEN DELETE RECORD\nNEXT\n");
  f.build();
  f.run("Purge");
  std::vector<Item> live = f.live();
  EXPECT_EQ(f.value("N"), std::to_string(live.size())) << "every record was visited";
  FormDefinition form = f.form();
  std::string data = f.dir.read("STOCK.DAT");
  for (const Item& i : f.items) {
    // Records have a fixed length and number from 1, so record r starts at (r - 1) times that
    // length. Those deleted before the run must still read D.
    char status = data[size_t(i.record - 1) * size_t(form.recordLength)];
    EXPECT_EQ(status, i.live && i.qty <= 30 ? 'L' : 'D') << "record " << i.record;
  }
  f.expectIndexesAgree();
}

TEST(RecordLoop, UpdateRecordWritesTheFieldsAndTheirDerivationsWithTheIndexesInStep) {
  StockFixture f(120);
  // The loop walks the index on CODE while the body changes the keys of NAME and QTY, so the
  // traversal's own order stays put as the other two indexes are rewritten.
  f.procedure("RAISE", "Raise",
              kVariables +
                  "FOR Stock WITH CODE IN ORDER\nSTOCK.QTY = STOCK.QTY + 100\n"
                  "STOCK.NAME = Jointext(\"x\", STOCK.NAME)\nUPDATE RECORD\nNEXT\n");
  f.build();
  f.run("Raise");
  EXPECT_FALSE(f.end().failed()) << f.end().errorMessage;
  FormDefinition form = f.form();
  std::string data = f.dir.read("STOCK.DAT");
  for (const Item& i : f.live()) {
    std::string record = data.substr(size_t(i.record - 1) * size_t(form.recordLength), size_t(form.recordLength));
    EXPECT_EQ(getDouble(record, size_t(form.fields[3].offset)), i.qty + 100);
    EXPECT_EQ(getDouble(record, size_t(form.fields[4].offset)), 2 * (i.qty + 100));
    // The name is padded with blanks to its 10 places; the longest, six letters and the x, still
    // fits.
    EXPECT_EQ(trimRight(record.substr(size_t(form.fields[2].offset), 10)), "x" + i.name);
  }
  f.expectIndexesAgree();
}

TEST(RecordLoop, IndexOffHoldsTheIndexWorkBackAndRebuildsTheIndexesAtItsEnd) {
  StockFixture f(150);
  // The last loop searches by NAME after the index work was held back. It must find the renamed
  // records that were not deleted, and not the new record, which was given a code but no name.
  f.procedure("BATCH", "Batch",
              kVariables +
                  "INDEX OFF\nFOR Stock\nSTOCK.NAME = \"renamed\"\nUPDATE RECORD\n"
                  "IF STOCK.QTY < 5 THEN DELETE RECORD\nNEXT\nFOR Stock NEW RECORD\nSTOCK.CODE = 5000\nNEXT\n"
                  "FOR Stock WITH NAME = \"renamed\"\nN = N + 1\nNEXT\n");
  f.build();
  f.run("Batch");
  EXPECT_FALSE(f.end().failed()) << f.end().errorMessage;
  size_t renamed = 0;
  for (const Item& i : f.live()) renamed += i.qty >= 5;
  EXPECT_EQ(f.value("N"), std::to_string(renamed)) << "the rebuilt index finds them";
  f.expectIndexesAgree();
  EXPECT_NE(f.report.progress.size(), 0u) << "the indexes were built from the records";
}

TEST(RecordLoop, NestedLoopsEachKeepTheirPlace) {
  StockFixture f(60);
  // Both loops use the same form and the same index, the inner one under the alias OTHER.
  // STOCK.NAME in its condition is the outer record's name, so the inner passes over all names add
  // up to the live records.
  f.procedure("PAIRS", "Pairs",
              kVariables +
                  "FOR Stock WITH NAME IN ORDER UNIQUE\nFOR Stock ALIAS OTHER WITH NAME = STOCK.NAME\n"
                  "N = N + 1\nNEXT\nP = P + 1\nNEXT\n");
  f.build();
  f.run("Pairs");
  std::set<std::string> names;
  for (const Item& i : f.live()) names.insert(upperName(i));
  EXPECT_EQ(f.value("P"), std::to_string(names.size())) << "the outer loop went on where it was";
  EXPECT_EQ(f.value("N"), std::to_string(f.live().size()));
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
struct ForError {
  const char* name;
  const char* statement;
  const char* message;
};
// Found by GoogleTest through the argument's type; without it a failing case would be shown as raw
// bytes.
void PrintTo(const ForError& c, std::ostream* os) { *os << c.name; }
class RecordLoopError : public ::testing::TestWithParam<ForError> {};

TEST_P(RecordLoopError, StopsTheRunWithoutWriting) {
  StockFixture f(10);
  f.procedure("BAD", "Bad", kVariables + GetParam().statement + "\nUPDATE RECORD\nNEXT\n");
  f.build();
  std::map<std::string, std::string> before = testing::snapshot(f.dir.path());
  f.runToError("Bad");
  EXPECT_EQ(f.end().errorMessage, GetParam().message);
  EXPECT_EQ(f.end().errorLine, 6);
  std::map<std::string, std::string> after = testing::snapshot(f.dir.path());
  after.erase("BAD.R1");  // every run that starts makes its output file afresh
  EXPECT_EQ(after, before);
}

// TWICE exists without an index and COLOUR does not exist at all; both give the same message.
INSTANTIATE_TEST_SUITE_P(Statements, RecordLoopError,
                         ::testing::Values(ForError{"unknown_form", "FOR Nowhere", "Unknown Form Name."},
                                           ForError{"field_not_indexed", "FOR Stock WITH TWICE IN ORDER",
                                                    "The selection criteria field must be indexed. OK!"},
                                           ForError{"no_such_field", "FOR Stock WITH COLOUR = 3",
                                                    "The selection criteria field must be indexed. OK!"},
                                           ForError{"bracket", "FOR Stock (ARCHIVE WITH CODE IN ORDER",
                                                    "Missing Right Bracket !"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RecordCommands, CopyAllFromGivesTheNewRecordTheFieldsOfTheSameName) {
  StockFixture f(10);
  // Copying brings CODE 6 along as well, and CODE is unique, so the new record gets 999 before
  // NEXT writes it.
  f.procedure(
      "COPY", "Copy",
      kVariables +
          "FOR Stock WITH CODE = 6\nFOR Stock ALIAS NEW NEW RECORD\nCOPY ALL FROM STOCK\n"
          "NEW.CODE = 999\nNEXT\nNEXT\nFOR Stock WITH CODE = 999\nT = Jointext(STOCK.NAME, \"/\", STOCK.QTY)\nNEXT\n");
  f.build();
  f.run("Copy");
  const Item& second = f.items[1];  // code 6
  EXPECT_EQ(f.value("T"), second.name + "/" + std::to_string(second.qty));
  f.expectIndexesAgree();
}

TEST(RecordCommands, TheTemporaryFormReplacesAFormsRecords) {
  StockFixture f(10);
  // Only live records are copied to TEMP, in the order of the index on QTY, and RENAME puts them
  // in the place of Stock's own.
  f.procedure("SWAP", "Swap",
              kVariables +
                  "CREATE TEMP AS Stock\nFOR Stock WITH QTY IN ORDER\nFOR TEMP NEW RECORD\n"
                  "COPY ALL FROM STOCK\nNEXT\nNEXT\nRENAME TEMP AS Stock\nFOR Stock\n" +
                  kCollect + "NEXT\n");
  f.build();
  f.run("Swap");
  EXPECT_FALSE(f.end().failed()) << f.end().errorMessage;
  std::string expected;
  // Record numbers without gaps: records 3 and 10 of the ten were deleted, so T reads 1 to 8.
  for (size_t i = 1; i <= f.live().size(); ++i) expected += std::to_string(i) + ",";
  EXPECT_EQ(f.value("T"), expected) << "the live records, renumbered in the order of their quantities";
  f.expectIndexesAgree();
  EXPECT_FALSE(f.dir.exists("S1ARE.DEF")) << "the temporary form goes at the end of the run";
}

TEST(RecordLoop, ThePicklistTakesItemsAndGivesThemBack) {
  testing::ProcedureFixture f;
  // No source defines PICKLIST here; the run itself provides the form. It is emptied first, then
  // filled with one item on each of three passes.
  f.procedure("PICK", "Pick",
              kVariables +
                  "CLEAR RECORDS FROM PICKLIST\nDO\nN = N + 1\nFOR PICKLIST NEW RECORD\n"
                  "PICKLIST.Item = Jointext(\"item \", N)\nNEXT\nIF N = 3 THEN EXIT DO\nLOOP\n"
                  "FOR PICKLIST\nT = Jointext(T, PICKLIST.Item, \"/\")\nNEXT\n");
  f.build();
  f.run("Pick");
  EXPECT_EQ(f.value("T"), "item 1/item 2/item 3/");
  EXPECT_EQ(f.dir.read("PICK1.DAT").size(), 3u * 84) << "84-byte records";
  EXPECT_TRUE(f.dir.exists("PICK1.2")) << "the mark index";
}

TEST(RecordCommands, ALoopRunAgainAfterAPackReadsThePackedForm) {
  StockFixture f(12);
  // T is emptied at the start of each pass, so it ends up holding only the pass after the PACK.
  // Ten of the twelve records are live, so the numbers run from 1 to 10, where the first pass had
  // gaps at 3 and 10.
  f.procedure("PACKED", "Packed",
              kVariables + "DO\nP = P + 1\nT = \"\"\nFOR Stock\n" + kCollect +
                  "NEXT\nIF P = 2 THEN EXIT DO\nPACK Stock\nLOOP\n");
  f.build();
  f.run("Packed");
  EXPECT_FALSE(f.end().failed()) << f.end().errorMessage;
  std::string expected;
  for (size_t i = 1; i <= f.live().size(); ++i) expected += std::to_string(i) + ",";
  EXPECT_EQ(f.value("T"), expected) << "the live records, numbered afresh by the pack";
}

TEST(RecordCommands, ClearRecordsEmptiesTheForm) {
  StockFixture f(10);
  f.procedure("CLEAR", "Clear", kVariables + "CLEAR RECORDS FROM Stock\nFOR Stock\nN = N + 1\nNEXT\n");
  f.build();
  f.run("Clear");
  EXPECT_EQ(f.value("N"), "0");
  EXPECT_TRUE(f.dir.exists("STOCK.DEF"));
  // The data file itself goes while the definition stays, and the loop after it treats the missing
  // file as a form without records.
  EXPECT_FALSE(f.dir.exists("STOCK.DAT"));
}

TEST(RecordCommands, ResetSequenceWritesTheLoopsSequence) {
  StockFixture f(10);
  // The assignment sets the loop's own value and RESET SEQUENCE writes it to the form; EXIT FOR
  // keeps this to the first record.
  f.procedure("SEQ", "Sequence", kVariables + "FOR Stock\nSTOCK.SEQUENCE = 500\nRESET SEQUENCE\nEXIT FOR\nNEXT\n");
  f.build();
  f.run("Sequence");
  EXPECT_EQ(readSequenceCounter(f.files, "STOCK.DEF"), 500);
}

TEST(RecordLoop, EscInADeleteLoopLeavesEachRecordWholeAndTheIndexesInStep) {
  StockFixture f(200);
  f.procedure("SLOW", "Slow", kVariables + "ESCAPE ON\nFOR Stock WITH NAME IN ORDER\nDELETE RECORD\nDELAY 10\nNEXT\n");
  f.build();
  // Esc has to arrive while the loop is under way. DELAY stretches the 200 records so that it
  // does, and the two bounds below fail if it comes before the first deletion or after the last.
  f.terminal.type("{wait 300}{Esc}");
  f.run("Slow");
  FormDefinition form = f.form();
  std::string data = f.dir.read("STOCK.DAT");
  size_t deleted = 0;
  // Steps from status byte to status byte; the count includes the records that were deleted when
  // the form was built.
  for (size_t at = 0; at < data.size(); at += size_t(form.recordLength)) deleted += data[at] == 'D';
  EXPECT_GT(deleted, f.items.size() - f.live().size()) << "some were deleted";
  EXPECT_LT(deleted, f.items.size()) << "not all of them";
  f.expectIndexesAgree();
}

TEST(RecordLoop, ALookupThatCannotBeResolvedIsNamedAndTheRunGoesOn) {
  testing::ProcedureFixture f;
  // No SUPPLIER form is built, so the formula of MAKER has nothing to look in. The run must still
  // visit the one record.
  f.source("parts.form",
           "form PARTS\ntitle Parts\npage\n[CODE ] [MAKER     ]\nend page\nfield CODE\n  type INTEGER\n"
           "field MAKER\n  formula LOOKUP(SUPPLIER, NAME)\nrecords CODE | MAKER\n  1 | x\n");
  f.procedure("LOOK", "Look", kVariables + "FOR Parts\nN = N + 1\nNEXT\n");
  f.build();
  f.run("Look");
  EXPECT_EQ(f.value("N"), "1");
  EXPECT_EQ(f.terminal.beeps().size(), 1u) << "the message line beeps before the message";
}

}  // namespace
}  // namespace kl
