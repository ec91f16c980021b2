// The external commands of procedures: the outside file (OPEN, SEEK, READ, WRITE, CLOSE),
// FIND and ERASE with their file errors and the Disk Error box, SHELL, the batch-menu
// commands, LOCK and UNLOCK, and the first-match rule of the table.
#include <gtest/gtest.h>

#include <filesystem>

#include "main/formula/dates.h"
#include "platform/bytes.h"
#include "tests/procedures/procedure_fixture.h"

namespace kl {
namespace {

const std::string kVariables = "DECLARE VARIABLES\nX AS NUMBER\nT AS TEXT\nU AS TEXT\nEND\n";

// Runs the statements (after the variables) as procedure "Files" and returns the fixture;
// IN.TXT holds the input given.
std::unique_ptr<testing::ProcedureFixture> ran(const std::string& statements, bool toError = false,
                                               const std::string& input = "") {
  auto f = std::make_unique<testing::ProcedureFixture>();
  // Without input no IN.TXT is created. The file has to be there before the run, as the procedure
  // opens it by name.
  if (!input.empty()) f->dir.write("IN.TXT", input);
  f->procedure("FILES", "Files", kVariables + statements);
  f->build();
  if (toError) {
    f->runToError("Files");
  } else {
    f->run("Files");
  }
  return f;
}

TEST(ExternalCommands, AWholeStatementKeywordWithMoreAfterItIsUnrecognised) {
  // BEEPX must not be taken for BEEP with something after it.
  auto f = ran("BEEPX\n", true);
  EXPECT_EQ(f->end().errorMessage, "Unrecognised Command");
  EXPECT_EQ(f->end().errorLine, 6);
}

TEST(ExternalFile, WritesWithoutLineLenFollowOneAnother) {
  // Positions count from 1, so after four bytes File_Pos is 5 while File_Len is 4. The text is
  // complete although the procedure never closes the file.
  auto f = ran("OPEN \"OUT.TXT\"\nWRITE \"ab\"\nT = \"cd\"\nWRITE T\nX = File_Len\n");
  EXPECT_EQ(f->dir.read("OUT.TXT"), "abcd");
  EXPECT_EQ(f->value("X"), "4");
  EXPECT_EQ(f->value("File_Pos"), "5");
  EXPECT_FALSE(f->end().failed());
}

TEST(ExternalFile, WriteWithLineLenBreaksTheTextAndEndsTheLine) {
  // "one two " fills 8 of the 9 columns and "three" would not fit, so the break comes there and
  // the space stays at the end of the first line. The second length is an expression, which is
  // worked out to 4.
  auto f = ran("OPEN \"OUT.TXT\"\nWRITE \"one two three\" LINE_LEN 9\nWRITE \"x\" LINE_LEN 2 + 2\nCLOSE\n");
  EXPECT_EQ(f->dir.read("OUT.TXT"), "one two \r\nthree\r\nx\r\n");
  EXPECT_EQ(f->value("File_Pos"), "0") << "closed";
  EXPECT_EQ(f->value("File_Len"), "0");
}

TEST(ExternalFile, WriteInALoopWritesEachPassesValue) {
  // The expression is evaluated again on each pass. A positive number is written with a space
  // before it, hence " 10".
  auto f = ran("OPEN \"OUT.TXT\"\nDO\nX = X + 1\nWRITE X * 10 LINE_LEN 20\nIF X = 3 THEN EXIT DO\nLOOP\n");
  EXPECT_EQ(f->dir.read("OUT.TXT"), " 10\r\n 20\r\n 30\r\n");
}

TEST(ExternalFile, ReadLineTakesTheLastLineWithoutALineEnd) {
  // The input is 3 + 2 + 3 = 8 bytes. The line end is left out of the text of the first line, and
  // the second line ends with the file.
  auto g = ran("OPEN \"IN.TXT\"\nREAD LINE TO T\nREAD LINE TO U\nX = File_Pos\n", false, "one\r\ntwo");
  testing::ProcedureFixture& f = *g;
  EXPECT_EQ(f.value("T"), "one");
  EXPECT_EQ(f.value("U"), "two");
  EXPECT_EQ(f.value("X"), "9") << "the end of the file + 1";
  EXPECT_EQ(f.value("File_Len"), "8");
}

TEST(ExternalFile, ReadACountOfBytesIntoTextAndNumber) {
  // The three reads follow one another through 10 bytes: 3 go to T, the 4 of "12.5" become a
  // number in X, and the request for 99 gets the 3 that are left. The position is then 10 + 1.
  auto g = ran("OPEN \"IN.TXT\"\nREAD 1 + 2 TO T\nREAD 4 TO X\nREAD 99 TO U\n", false, "abc12.5xyz");
  testing::ProcedureFixture& f = *g;
  EXPECT_EQ(f.value("T"), "abc");
  EXPECT_EQ(f.value("X"), "12.5");
  EXPECT_EQ(f.value("U"), "xyz") << "no further than the end";
  EXPECT_EQ(f.value("File_Pos"), "11");
}

// Statements and what they must end with: a position, or the message that stops the run.
struct StatementsCase {
  const char* name;
  const char* statements;
  const char* expected;
};
void PrintTo(const StatementsCase& c, std::ostream* os) { *os << c.name; }

class Seek : public ::testing::TestWithParam<StatementsCase> {};

// Lines start at 1, 8 and 15 of "line1\r\nline2\r\nline3\r\n" (21 bytes).
TEST_P(Seek, MovesThePosition) {
  auto g = ran(std::string("OPEN \"IN.TXT\"\n") + GetParam().statements, false, "line1\r\nline2\r\nline3\r\n");
  testing::ProcedureFixture& f = *g;
  EXPECT_FALSE(f.end().failed()) << f.end().errorMessage;
  EXPECT_EQ(f.value("File_Pos"), GetParam().expected);
}

// From 17, inside the third line, LINE_BACK goes to 15; from 15, already a line start, it goes on
// to 8. LINE_FORWARD at 15 has no further line to reach and stays. In the last case 4 * 2.6 is
// 10.4, which becomes position 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, Seek,
    ::testing::Values(StatementsCase{"line_back_at_1_stays_at_1", "SEEK LINE_BACK\n", "1"},
                      StatementsCase{"line_forward", "SEEK LINE_FORWARD\n", "8"},
                      StatementsCase{"line_forward_twice", "SEEK LINE_FORWARD\nseek line_forward\n", "15"},
                      StatementsCase{"line_forward_at_the_last_line_stays", "SEEK 15\nSEEK LINE_FORWARD\n", "15"},
                      StatementsCase{"line_back_from_a_line_start", "SEEK 15\nSEEK LINE_BACK\n", "8"},
                      StatementsCase{"line_back_from_inside_a_line_goes_to_its_start", "SEEK 17\nSEEK LINE_BACK\n",
                                     "15"},
                      StatementsCase{"line_back_to_the_first_line", "SEEK 8\nSEEK LINE_BACK\n", "1"},
                      StatementsCase{"to_a_number", "X = 4\nSEEK X * 2.6\n", "10"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExternalFile, OpenGivesTheFilesDateAndTime) {
  // The name is given in lower case while the file is IN.TXT, so the lookup must not depend on
  // case.
  auto g = ran("OPEN \"in.txt\"\n", false, "x");
  testing::ProcedureFixture& f = *g;
  const LocalDateTime modified = f.files.stat("IN.TXT")->modified;
  EXPECT_EQ(f.value("File_Date"), std::to_string(dateNumberOf(modified.date)));
  // File_Time is the number of seconds since midnight: 01:02:03 would be 3723. The expected values
  // come from the file's own stat, so the test doesn't depend on the clock.
  EXPECT_EQ(f.value("File_Time"), std::to_string(modified.hour * 3600 + modified.minute * 60 + modified.second));
  EXPECT_EQ(f.value("File_Len"), "1");
}

TEST(ExternalFile, FindWalksTheNamesOfAPatternAndErasePassesOverFolders) {
  testing::ProcedureFixture f;
  for (const char* name : {"A1.TXT", "A2.TXT", "B.TXT"}) f.dir.write(name, "x");
  // The folder's name matches both patterns, so it would turn up as a third name in FIND and be a
  // target of ERASE if folders were not passed over.
  std::filesystem::create_directory(f.dir.file("A3.TXT"));
  // FIND with a pattern gives the first name and each bare FIND the next one. The third search
  // finds nothing and leaves Found_File empty, which is measured by its length.
  f.procedure("FILES", "Files",
              kVariables +
                  "FIND \"A*.TXT\"\nT = Found_File\nFIND\nU = Found_File\nFIND\nX = Len(Found_File)\n"
                  "ERASE \"A?.TXT\"\n");
  f.build();
  f.run("Files");
  EXPECT_EQ(f.value("T"), "A1.TXT");
  EXPECT_EQ(f.value("U"), "A2.TXT");
  EXPECT_EQ(f.value("X"), "0") << "after the last name";
  EXPECT_FALSE(std::filesystem::exists(f.dir.file("A1.TXT")));
  EXPECT_FALSE(std::filesystem::exists(f.dir.file("A2.TXT")));
  EXPECT_TRUE(std::filesystem::exists(f.dir.file("B.TXT")));
  EXPECT_TRUE(std::filesystem::is_directory(f.dir.file("A3.TXT")));
}

class FileError : public ::testing::TestWithParam<StatementsCase> {};

TEST_P(FileError, StopsTheRunWithItsMessage) {
  testing::ProcedureFixture f;
  // The read-only file and the folder are made for every case, though only the cases that open
  // them need them.
  f.dir.write("LOCKED.TXT", "x");
  f.files.makeReadOnly("LOCKED.TXT");
  std::filesystem::create_directory(f.dir.file("FOLDER"));
  // The assignment comes after the failing statement, so X shows whether the run went on past it.
  f.procedure("FILES", "Files", kVariables + GetParam().statements + "X = 1\n");
  f.build();
  f.runToError("Files");
  EXPECT_EQ(f.end().errorMessage, GetParam().expected);
  EXPECT_EQ(f.value("X"), "0") << "the run stopped there";
}

// Only one outside file can be open at a time, so opening B.TXT fails while A.TXT is open. A
// folder gets the same message as a file without write permission, but a path through a missing
// folder gets its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileError,
    ::testing::Values(StatementsCase{"find_before_any_pattern", "FIND\n", "File search Spec. required !"},
                      StatementsCase{"erase_of_nothing", "ERASE \"NONE*.TXT\"\n", "File not found !"},
                      StatementsCase{"open_twice", "OPEN \"A.TXT\"\nOPEN \"B.TXT\"\n", "File already open !"},
                      StatementsCase{"open_without_permission", "OPEN \"LOCKED.TXT\"\n", "File is read only !"},
                      StatementsCase{"open_a_folder", "OPEN \"FOLDER\"\n", "File is read only !"},
                      StatementsCase{"open_in_a_missing_folder", "OPEN \"NOWHERE\\A.TXT\"\n",
                                     "Invalid Drive, Path or Filename !"},
                      StatementsCase{"write_without_a_file", "WRITE \"x\"\n", "No file open !"},
                      StatementsCase{"read_without_a_file", "READ LINE TO T\n", "No file open !"},
                      StatementsCase{"seek_after_close", "OPEN \"A.TXT\"\nCLOSE\nSEEK 1\n", "No file open !"},
                      StatementsCase{"read_without_to", "OPEN \"A.TXT\"\nREAD LINE\n", "Read without To !"},
                      StatementsCase{"read_to_no_variable", "OPEN \"A.TXT\"\nREAD 2 TO NOTHING\n",
                                     "Variable undeclared or Field not defined in format"},
                      StatementsCase{"seek_below_1", "OPEN \"A.TXT\"\nSEEK 0\n", "Seek Value < 1 !"},
                      StatementsCase{"lock_of_an_unknown_form", "LOCK Nothing\n", "Unknown Form Name."},
                      StatementsCase{"pack_of_an_unknown_form", "PACK Nothing\n", "Unknown Form Name."}),
    [](const auto& info) { return std::string(info.param.name); });

// The drive is not ready while the line is written: the box, and a key tries the write
// again, which now succeeds; Esc stops the run there.
struct DiskErrorCase {
  const char* name;
  const char* key;
  const char* x;     // X after the run: 1 when it went on past the write
  const char* file;  // OUT.TXT afterwards
};
void PrintTo(const DiskErrorCase& c, std::ostream* os) { *os << c.name; }

class DiskError : public ::testing::TestWithParam<DiskErrorCase> {};

TEST_P(DiskError, TheBoxAnswers) {
  testing::ProcedureFixture f;
  f.procedure("FILES", "Files", kVariables + "OPEN \"OUT.TXT\"\nWRITE \"abc\"\nX = 1\n");
  f.build();
  // The count starts from changes(), since changes made before the run are already in it. Another
  // file change ahead of the write would shift the failure to a different step, and this number
  // would have to follow.
  f.files.failChange(f.files.changes() + 3, 71);  // the run's output file, creating the file, then the write
  f.terminal.type(std::string("{wait 100}") + GetParam().key);
  f.run("Files");
  EXPECT_FALSE(f.end().failed()) << "Esc stops the run as EXIT PROCEDURE does";
  EXPECT_EQ(f.value("X"), GetParam().x);
  EXPECT_EQ(f.dir.read("OUT.TXT"), GetParam().file);
  // A single beep means that the box came up once, so the retried write did not fail again.
  EXPECT_EQ(f.terminal.beeps().size(), 1u);
}

// Esc leaves OUT.TXT empty rather than absent, because creating the file had succeeded before the
// write failed.
INSTANTIATE_TEST_SUITE_P(Keys, DiskError,
                         ::testing::Values(DiskErrorCase{"any_key_retries", "r", "1", "abc"},
                                           DiskErrorCase{"esc_stops", "{Esc}", "0", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DiskErrorBox, ShowsItsText) {
  testing::ProcedureFixture f;
  f.procedure("FILES", "Files", kVariables + "OPEN \"OUT.TXT\"\n");
  f.build();
  // One change fewer than in the test above, so here it is the creation of the file that fails.
  f.files.failChange(f.files.changes() + 2, 71);  // after the run's output file
  // No key: the run stops where the box waits for one.
  EXPECT_THROW(f.run("Files"), ScriptExhausted);
  EXPECT_EQ(f.text(11, 34, 45), "Disk Error !");
  EXPECT_EQ(f.terminal.beeps().size(), 1u);
}

// Every SHELL of the run goes through this row, which notes whether the cells after the
// command are the cells before it.
void watchShells(testing::ProcedureFixture& f, int& unchanged) {
  // The lambda keeps references to the fixture and the counter, so both must outlive the run, and
  // it must be set before the run starts.
  f.parts.externalCommands = [&f, &unchanged] {
    ExternalCommands watched;
    watched.add("SHELL", CommandMatch::Prefix, [&f, &unchanged](CommandContext& context) {
      // The text put on the screen gives the comparison something that a command could disturb.
      f.console().writeAt(10, 5, "before", 7);
      // This has to be a copy: the screen is read again after the command, and a reference could
      // show the same later state on both sides.
      ScreenImage before = f.console().screen();
      // The standard table does the real work with the same context, so the watched SHELL behaves
      // as it does elsewhere.
      CommandResult result = standardExternalCommands().run(context);
      const ScreenImage& after = f.console().screen();
      if (after.chars == before.chars && after.attributes == before.attributes) ++unchanged;
      return result;
    });
    return watched;
  };
}

TEST(Shell, RunsOnEveryPassOfALoopAndTheScreenComesBack) {
  testing::ProcedureFixture f;
  f.procedure("FILES", "Files",
              kVariables + "DO\nX = X + 1\nSHELL \"echo pass >> LOG.TXT\"\nIF X = 3 THEN EXIT DO\nLOOP\n");
  f.build();
  int unchanged = 0;
  watchShells(f, unchanged);
  // One key for each of the three passes; a script left unfinished would mean that some command
  // came back without waiting.
  f.terminal.type("a{wait 10}b{wait 10}c");
  f.run("Files");
  EXPECT_FALSE(f.end().failed()) << f.end().errorMessage;
  EXPECT_EQ(f.dir.read("LOG.TXT"), "pass\npass\npass\n");
  EXPECT_EQ(f.terminal.suspensions(), 3);
  EXPECT_EQ(unchanged, 3);
  EXPECT_EQ(f.terminal.handedOverText(), "Press any KeyPress any KeyPress any Key");
  EXPECT_TRUE(f.terminal.scriptDone()) << "a key after each command";
  EXPECT_FALSE(f.terminal.suspended());
}

TEST(Shell, SmoothWaitsForNoKeyAndAFailingCommandComesBack) {
  testing::ProcedureFixture f;
  // The first command ends with status 3 and the second does not exist; X = 1 is reached only if
  // neither stops the run. No keys are typed, so a wait for one would find the script empty.
  f.procedure("FILES", "Files",
              kVariables + "SHELL SMOOTH \"exit 3\"\nSHELL SMOOTH \"no-such-command-here 2>/dev/null\"\nX = 1\n");
  f.build();
  int unchanged = 0;
  watchShells(f, unchanged);
  f.run("Files");
  EXPECT_EQ(f.value("X"), "1");
  EXPECT_EQ(f.terminal.suspensions(), 2);
  EXPECT_EQ(unchanged, 2);
  EXPECT_EQ(f.terminal.handedOverText(), "");
  EXPECT_FALSE(f.terminal.suspended());
}

TEST(FormCommands, PackRewritesTheFormWithoutItsDeletedRecordsAndLockUnlockGoOn) {
  testing::ProcedureFixture f;
  f.source("item.form",
           "form ITEM\ntitle Items\npage 1\n[NAME      ]\nend page\nfield NAME\n  indexed\n"
           "records NAME\n  one\n  deleted: two\n  three\n");
  f.procedure("FILES", "Files", kVariables + "LOCK Items\nPACK items\nUNLOCK Items\nX = 1\n");
  f.build();
  // Taken before the run, while the deleted record still occupies its place in the file.
  uint64_t before = std::filesystem::file_size(f.dir.file("ITEM.DAT"));
  f.run("Files");
  EXPECT_FALSE(f.end().failed()) << f.end().errorMessage;
  EXPECT_EQ(f.value("X"), "1");
  // Three records of equal length fill the file, so dropping one leaves two thirds: 300 bytes
  // would become 200.
  EXPECT_EQ(std::filesystem::file_size(f.dir.file("ITEM.DAT")), before / 3 * 2);
  EXPECT_EQ(f.dir.read("ITEM.DAT").find("two"), std::string::npos);
}

TEST(BatchCommands, LeaveTheirWordForTheMenuLoop) {
  // X + 1.4 is 3.4, which becomes item 3. The out-of-range PRESELECT leaves the earlier 4 in place
  // instead of clearing it.
  auto f = ran("X = 2\nNEXT BATCH X + 1.4\nPRESELECT 4\nPRESELECT 12\nEXIT BATCH MENU\n");
  EXPECT_EQ(f->state.batchMenu.nextItem, 3);
  EXPECT_EQ(f->state.batchMenu.preselection, 4) << "12 is no item of a menu";
  EXPECT_TRUE(f->state.batchMenu.exitBatchMenu);
  // A number below the first item is raised to 1.
  auto g = ran("NEXT BATCH -5\n");
  EXPECT_EQ(g->state.batchMenu.nextItem, 1);
}

}  // namespace
}  // namespace kl
