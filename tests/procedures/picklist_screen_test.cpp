// Subindexes and the picklist: the orders a subindex gives, the files each terminal
// keeps, and the picklist screen's keys as a user presses them.
#include <gtest/gtest.h>

#include "main/procedures/picklist_screen.h"
#include "platform/bytes.h"
#include "platform/headless_terminal.h"
#include "tests/procedures/procedure_fixture.h"

namespace kl {
namespace {

// The form Boats (base BOATS): CODE unique, NAME indexed, LENGTH not indexed at all.
struct BoatsFixture : testing::ProcedureFixture {
  // This only writes the source text; a test adds its procedure and calls build() before it runs
  // anything. Codes 2 and 4 share the length 12, so a walk by length also shows how ties are
  // ordered.
  BoatsFixture() {
    source("boats.form",
           "form BOATS\ntitle Boats\npage\n[CODE  ] [NAME      ] [LENGTH]\nend page\n"
           "field CODE\n  type INTEGER\n  unique\nfield NAME\n  indexed\nfield LENGTH\n  type INTEGER\n"
           "records CODE | NAME | LENGTH\n"
           "  1 | Osprey | 30\n  2 | Puffin | 12\n  3 | Gannet | 45\n  4 | Tern | 12\n  5 | Auk | 8\n");
  }
};

const std::string kVariables = "DECLARE VARIABLES\nN AS NUMBER\nT AS TEXT\nEND\n";
// Adds the visited boat's code and a comma to T, so T records the visiting order: "5,2,4," means
// boat 5 first, then 2, then 4.
const std::string kCollect = "T = Jointext(T, BOATS.CODE, \",\")\n";

// The loop fills subindex "12" and then reads SUBINDEX2, and both reach S1BINDEX.2 because only
// the final 2 counts. The lengths 8, 12, 12, 30 and 45 give the codes 5, 2, 4, 1, 3.
TEST(Subindex, OnlyTheLastCharacterNamesTheSubindex) {
  BoatsFixture f;
  f.procedure("SORT", "Sort",
              kVariables + "FOR Boats\nSUBINDEX LENGTH AS 12\nNEXT\nFOR Boats WITH SUBINDEX2 LENGTH IN ORDER\n" +
                  kCollect + "NEXT\n");
  f.build();
  f.run("Sort");
  EXPECT_FALSE(f.end().failed()) << f.end().errorMessage;
  EXPECT_EQ(f.value("T"), "5,2,4,1,3,") << "by length, equal lengths in record order";
  EXPECT_TRUE(f.dir.exists("S1BINDEX.2"));
  EXPECT_FALSE(f.dir.exists("S1BINDEX.1"));
}

// The reverse walk is the exact mirror of the forward one, ties included: boat 4 comes before boat
// 2 although both are 12 long. The >= case starts at the first key of 30 and runs on upwards,
// giving boats 1 and 3.
TEST(Subindex, WalksInEveryOrderOfAnIndex) {
  struct Case {
    const char* name;
    const char* criterion;
    const char* visited;
  } cases[] = {
      {"whole_subindex", "SUBINDEX1", "5,2,4,1,3,"},
      {"reverse", "SUBINDEX1 LENGTH IN REVERSE ORDER", "3,1,4,2,5,"},
      {"equal", "SUBINDEX1 LENGTH = 12", "2,4,"},
      {"from", "SUBINDEX1 LENGTH >= 30", "1,3,"},
  };
  for (const Case& c : cases) {
    // A new fixture per case gives each criterion its own data directory, so no subindex file
    // carries over.
    BoatsFixture f;
    f.procedure("SORT", "Sort",
                kVariables + "FOR Boats\nSUBINDEX LENGTH AS 1\nNEXT\nFOR Boats WITH " + c.criterion + "\n" + kCollect +
                    "NEXT\n");
    f.build();
    f.run("Sort");
    EXPECT_FALSE(f.end().failed()) << c.name << ": " << f.end().errorMessage;
    EXPECT_EQ(f.value("T"), c.visited) << c.name;
  }
}

// Tern (12) and Osprey (30) are added by separate loops but come back in one walk as 4, 1.
// Clearing also releases the subindex from LENGTH; without it, assigning NAME to subindex 1 would
// end in the error that the next test expects.
TEST(Subindex, TwoLoopsFillOneSubindexUntilItIsCleared) {
  BoatsFixture f;
  f.procedure("TWICE", "Twice",
              kVariables +
                  "FOR Boats WITH NAME = \"Tern\"\nSUBINDEX LENGTH AS 1\nNEXT\n"
                  "FOR Boats WITH NAME = \"Osprey\"\nSUBINDEX LENGTH AS 1\nNEXT\n"
                  "FOR Boats WITH SUBINDEX1 LENGTH IN ORDER\n" +
                  kCollect +
                  "NEXT\nCLEAR RECORDS FROM SUBINDEX 1\nT = Jointext(T, \"/\")\n"
                  "FOR Boats WITH NAME = \"Auk\"\nSUBINDEX NAME AS 1\nNEXT\n"
                  "FOR Boats WITH SUBINDEX1\n" +
                  kCollect + "NEXT\n");
  f.build();
  f.run("Twice");
  EXPECT_FALSE(f.end().failed()) << f.end().errorMessage;
  EXPECT_EQ(f.value("T"), "4,1,/5,") << "both loops' keys, then a fresh subindex on another field";
}

// Refilling a subindex is allowed only with the field it already holds, and the message names that
// field, not the new one. Outside a loop there is no record to take LENGTH from, and the run
// reports it just like a field that does not exist.
TEST(Subindex, Errors) {
  struct Case {
    const char* name;
    std::string statements;
    const char* error;
  } cases[] = {
      {"another_field", "FOR Boats\nSUBINDEX LENGTH AS 3\nNEXT\nFOR Boats\nSUBINDEX NAME AS 3\nNEXT\n",
       "Subindex Assigned to \"BOATS.LENGTH\" !"},
      {"unknown_field", "FOR Boats\nSUBINDEX WIDTH AS 3\nNEXT\n", "Unknown Field Name"},
      {"outside_a_loop", "SUBINDEX LENGTH AS 3\n", "Unknown Field Name"},
  };
  for (const Case& c : cases) {
    BoatsFixture f;
    f.procedure("BAD", "Bad", kVariables + c.statements);
    f.build();
    f.runToError("Bad");
    EXPECT_EQ(f.end().errorMessage, c.error) << c.name;
  }
}

TEST(Subindex, ARunStartsWithoutTheSubindexesOfTheLastAndAnEmptyOneEndsTheLoop) {
  BoatsFixture f;
  f.procedure("EMPTY", "Empty", kVariables + "FOR Boats WITH SUBINDEX4\n" + kCollect + "NEXT\nN = 1\n");
  f.build();
  // Planted after build() and before the run, as if left by an earlier run. The digit after the S
  // is the terminal, so the run may remove the S1 file but must leave the S2 one.
  f.dir.write("S1BINDEX.4", std::string(512, 'x'));
  f.dir.write("S2BINDEX.4", "another terminal's");
  f.run("Empty");
  EXPECT_FALSE(f.end().failed()) << f.end().errorMessage;
  EXPECT_EQ(f.value("T"), "");
  // N is set after NEXT, so 1 shows that the loop over the missing subindex ended normally instead
  // of stopping the run.
  EXPECT_EQ(f.value("N"), "1");
  EXPECT_FALSE(f.dir.exists("S1BINDEX.4"));
  EXPECT_TRUE(f.dir.exists("S2BINDEX.4")) << "another terminal's subindex stays";
}

// Fills the picklist with the boats' names, shows it and lists the marked ones in T.
const std::string kPickBoats = kVariables +
                               "CLEAR RECORDS FROM PICKLIST\nFOR Boats\nFOR PICKLIST NEW RECORD\n"
                               "PICKLIST.Item = BOATS.NAME\nNEXT\nNEXT\n";
// The width is spliced into the statement as text. SHOW PICKLIST has to stay alone on the first
// line, because the two-terminal test cuts the string at its first line end to get the listing
// without the screen.
std::string showAndList(const std::string& width) {
  return "SHOW PICKLIST " + width +
         "\nFOR PICKLIST\nIF PICKLIST.Mark = Chr$(251) THEN T = Jointext(T, PICKLIST.Item, \",\")\nNEXT\n";
}

// The marked names are given in list order, whatever order the keys marked them in, with a comma
// after each.
struct PicklistCase {
  const char* name;
  const char* keys;
  const char* marked;
};
void PrintTo(const PicklistCase& c, std::ostream* os) { *os << c.name; }

class PicklistKeys : public ::testing::TestWithParam<PicklistCase> {};

TEST_P(PicklistKeys, MarkTheseItems) {
  BoatsFixture f;
  f.procedure("PICK", "Pick", kPickBoats + showAndList("20"));
  f.build();
  // The keys are queued before the run starts and must end with the key that leaves the screen; a
  // script that runs dry throws ScriptExhausted instead.
  f.terminal.type(GetParam().keys);
  f.run("Pick");
  EXPECT_FALSE(f.end().failed()) << f.end().errorMessage;
  EXPECT_EQ(f.value("T"), GetParam().marked);
}

// In the first case Osprey, Puffin and Gannet are marked in turn, then Up returns to Puffin and
// Space unmarks it. In the shortlist case Gannet and Tern are marked, F10 shows just those two,
// and Space acts on the first one shown, Gannet, so Tern is left.
const PicklistCase kPicklistCases[] = {
    {"space_marks_and_unmarks", "{Space}{Down}{Space}{Down}{Space}{Up}{Space}{F2}", "Osprey,Gannet,"},
    {"f4_on_an_unmarked_item_marks_all", "{Down}{F4}{F2}", "Osprey,Puffin,Gannet,Tern,Auk,"},
    {"f4_on_a_marked_item_unmarks_all", "{Space}{Down}{Space}{Up}{F4}{F2}", ""},
    {"f5_inverts", "{Down}{Space}{F5}{F2}", "Osprey,Gannet,Tern,Auk,"},
    {"end_and_home", "{End}{Space}{Home}{Space}{F2}", "Osprey,Auk,"},
    {"shortlist_space_unmarks_the_shown_item", "{Down}{Down}{Space}{Down}{Space}{F10}{Space}{F2}", "Tern,"},
    {"keys_past_the_ends_stay_inside", "{Up}{PgUp}{Space}{PgDn}{PgDn}{Down}{Space}{F2}", "Osprey,Auk,"},
};

INSTANTIATE_TEST_SUITE_P(Picklist, PicklistKeys, ::testing::ValuesIn(kPicklistCases));

// The screen as it stands when the keys run out: SHOW PICKLIST 0 takes width 35, so the
// box spans columns 20 to 62.
TEST(Picklist, TheScreenShowsTheItemsInABoxOfTheirWidth) {
  BoatsFixture f;
  // The list is filled by a run of its own, so the screen can then be called directly with the
  // width under test.
  f.procedure("FILL", "Fill", kPickBoats);
  f.build();
  f.run("Fill");
  // There is deliberately no F2: the exception leaves the console as it stood after the last key,
  // and the checks below read it from there.
  f.terminal.type("{Down}{Space}");
  EXPECT_THROW(showPicklist(f.state, f.storage, 0), ScriptExhausted);
  EXPECT_EQ(f.text(4, 20, 20), "\xC9") << "the box's corner";
  // Columns 20 to 62 are 43 columns, the width of 35 and 8 more for the frame, the mark and the
  // spacing.
  EXPECT_EQ(f.text(4, 62, 62), "\xBB");
  EXPECT_EQ(f.text(3, 1, 3), "\xB0\xB0\xB0") << "shaded behind the box";
  EXPECT_EQ(f.text(5, 21, 40), "( )  Osprey         ");
  EXPECT_EQ(f.text(6, 21, 40), "(\xFB)  Puffin         ");
  EXPECT_EQ(f.text(22, 38, 43), std::string(6, '\xCD')) << "no more items below";
  EXPECT_EQ(trim(f.text(2, 1, 80)), "5 Items - 1 Marked");
  EXPECT_EQ(f.text(25, 1, 56), "Space Bar=Mark   F4=Mark All   F5=Invert   F10=ShortList");
  EXPECT_EQ(f.text(25, 70, 80), "F2=Continue");
}

TEST(Picklist, AnEmptyShortlistIsRefusedWithAMessage) {
  BoatsFixture f;
  f.procedure("FILL", "Fill", kPickBoats);
  f.build();
  f.run("Fill");
  // The count is taken after the filling run, so just the beep caused by F10 is measured.
  size_t beeps = f.terminal.beeps().size();
  f.terminal.type("{F10}");
  EXPECT_THROW(showPicklist(f.state, f.storage, 20), ScriptExhausted);
  EXPECT_EQ(f.terminal.beeps().size(), beeps + 1);
  EXPECT_EQ(f.text(2, 1, 19), std::string(19, ' ')) << "not in shortlist mode";
  EXPECT_NE(f.text(5, 1, 80).find("Osprey"), std::string::npos) << "every item shown again";
}

// Puffin is deleted before the screen opens, so Down moves from Osprey straight to Gannet. The
// last loop finds the mark through a criterion on Mark, which would miss it if the index still
// described the list before F2.
TEST(Picklist, ContinuingDropsDeletedItemsAndRebuildsTheMarkIndex) {
  BoatsFixture f;
  f.procedure("PICK", "Pick",
              kPickBoats + "FOR PICKLIST\nIF PICKLIST.Item = \"Puffin\" THEN DELETE RECORD\nNEXT\n" +
                  showAndList("20") + "FOR PICKLIST WITH Mark = Chr$(251)\nN = N + 1\nNEXT\n");
  f.build();
  f.terminal.type("{Down}{Space}{F2}");
  f.run("Pick");
  EXPECT_FALSE(f.end().failed()) << f.end().errorMessage;
  EXPECT_EQ(f.value("T"), "Gannet,") << "the deleted item is not shown";
  EXPECT_EQ(f.value("N"), "1") << "the mark index knows the mark";
  // Five boats less the deleted one leave four records of 84 bytes, 336 in all, so the deleted
  // record's space is gone from the file too.
  EXPECT_EQ(f.dir.read("PICK1.DAT").size(), 4u * 84);
  EXPECT_FALSE(f.dir.exists("SPR1"));
}

TEST(Picklist, TwoTerminalsKeepTheirOwnFiles) {
  BoatsFixture f;
  f.procedure("PICK", "Pick", kPickBoats + "FOR Boats\nSUBINDEX LENGTH AS 1\nNEXT\n" + showAndList("20"));
  f.build();
  f.terminal.type("{Space}{F2}");
  f.run("Pick");
  EXPECT_EQ(f.value("T"), "Osprey,");
  // Changing the terminal in the same fixture keeps the data directory, so both sets of files must
  // exist side by side.
  f.state.terminalId = "2";
  f.terminal.type("{End}{Space}{F2}");
  f.run("Pick");
  EXPECT_EQ(f.value("T"), "Auk,") << "the second terminal's own picklist";
  for (const char* file : {"PICK1.DAT", "PICK1.2", "PICK2.DAT", "PICK2.2", "S1BINDEX.1", "S2BINDEX.1"})
    EXPECT_TRUE(f.dir.exists(file)) << file;
  f.state.terminalId = "1";
  // Drops the SHOW PICKLIST line and the filling statements, so this run needs no key and reads
  // the marks as the first terminal left them.
  f.procedure("LIST", "List", kVariables + showAndList("20").substr(showAndList("20").find('\n') + 1));
  f.build();
  f.run("List");
  EXPECT_EQ(f.value("T"), "Osprey,") << "the first terminal's marks are untouched";
}

}  // namespace
}  // namespace kl
