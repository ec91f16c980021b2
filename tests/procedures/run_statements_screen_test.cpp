// How runs end and what they show: chaining, pausing and Esc, the status box, the
// variable listing, the clock and the destination, and procedures that cannot run.
#include <gtest/gtest.h>

#include <map>

#include "main/formula/number_text.h"
#include "main/procedures/procedure_file.h"
#include "platform/bytes.h"
#include "platform/headless_terminal.h"
#include "platform/run_time_error.h"
#include "tests/procedures/procedure_fixture.h"

namespace kl {
namespace {

const std::string kVariables = "DECLARE VARIABLES\nX AS NUMBER\nT AS TEXT\nEND\n";

// RUN names a procedure by its title, not by its file name. The global number outlives the first
// run while X does not: 40 is set before RUN, and the second procedure makes 40 + 2 = 42 of it in
// an X of its own.
TEST(ProcedureChain, RunStartsTheNamedProcedureFoundWithoutRegardToCase) {
  testing::ProcedureFixture f;
  f.procedure("FIRST", "First step", kVariables + "X = 2\nGLOBAL NUMBER = 40\nRUN second STEP\nX = 3\n");
  f.procedure("SECOND", "Second step", kVariables + "X = GLOBAL NUMBER + 2\n");
  f.build();
  f.run("First step");
  ASSERT_EQ(f.sessions(), 2u);
  // A run that ended by RUN reports 2 here and names the file to go on with; one that simply
  // reaches its last statement reports 0, as the recall test below expects.
  EXPECT_EQ(f.end(0).endRequest, 2);
  EXPECT_EQ(f.end(0).chainedFile, "SECOND");
  EXPECT_EQ(f.value("X", 0), "2") << "the chaining run ends at RUN";
  EXPECT_EQ(f.value("X", 1), "42");
  EXPECT_FALSE(f.end(1).failed());
}

TEST(ProcedureChain, AnUnknownTitleStopsTheRun) {
  testing::ProcedureFixture f;
  f.procedure("FIRST", "First step", "RUN Nowhere\n");
  f.build();
  // The title is looked up when RUN is carried out, and a failed lookup is an error of the calling
  // run. No second session is opened, so end() still refers to the first.
  f.runToError("First step");
  ASSERT_EQ(f.sessions(), 1u);
  EXPECT_EQ(f.end().errorMessage, "Unknown procedure name !");
  EXPECT_EQ(f.end().errorLine, 1);
}

TEST(ProcedureRecall, RunsAgainAfterTheInputScreen) {
  testing::ProcedureFixture f;
  // The condition is tested after the addition, so from 0 the passes leave 1, 2 and 3, and the
  // third does not recall. The repeated passes belong to one session, which ends like an ordinary
  // run.
  f.procedure("AGAIN", "Again", "GLOBAL NUMBER = GLOBAL NUMBER + 1\nIF GLOBAL NUMBER < 3 THEN RECALL INPUT SCREEN\n",
              "screen");
  f.build();
  f.run("Again");
  EXPECT_EQ(f.state.globalNumber, 3);
  EXPECT_EQ(f.sessions(), 1u);
  EXPECT_EQ(f.end().endRequest, 0);
}

TEST(ProcedureInputForm, FieldsLeftBlankOnTheInputScreenAreBlankInTheRun) {
  testing::ProcedureFixture f;
  f.source("ask.form",
           "input form ASK\npage\n[ACCOUNT ] [NAME      ]\nend page\nfield ACCOUNT\n  type INTEGER\nfield NAME\n");
  f.procedure("ASK", "Ask", kVariables + "X = INPUT.ACCOUNT + 1\nT = Jointext(\"<\", INPUT.NAME, \">\")\n");
  f.build();
  // The keys are queued before the run starts, because run() returns only when the procedure has
  // ended. F2 leaves the input screen with both fields untouched, and FUN_KEY then holds its
  // number.
  f.terminal.type("{F2}");
  f.run("Ask");
  EXPECT_EQ(f.value("INPUT.ACCOUNT"), "blank");
  EXPECT_EQ(f.value("INPUT.NAME"), "");
  EXPECT_EQ(f.value("FUN_KEY"), "2");
  // A blank number counts as 0 in arithmetic, so blank + 1 gives 1, although the field itself
  // still reads as blank. A blank text joins as nothing, which leaves the two brackets side by
  // side.
  EXPECT_EQ(f.value("X"), "1");
  EXPECT_EQ(f.value("T"), "<>");
}

// INPUT.TOTAL is derived from INPUT.QTY; each variable keeps what the total was when it
// was assigned.
TEST(ProcedureDeriveOff, TakesEffectInTheBlocksThatBeginUnderItAndEndsWithThem) {
  testing::ProcedureFixture f;
  f.source("ask.form",
           "input form ASK\npage\n[QTY ] [TOTAL ]\nend page\nfield QTY\n  type INTEGER\nfield TOTAL\n"
           "  type INTEGER\n  formula QTY * 2\n  no entry\n");
  f.procedure("ASK", "Ask",
              "DECLARE VARIABLES\nA AS NUMBER\nB AS NUMBER\nC AS NUMBER\nD AS NUMBER\nE AS NUMBER\nG AS NUMBER\nEND\n"
              "DERIVE OFF\nINPUT.QTY = 1\nA = INPUT.TOTAL\n"         // outside every block: no effect yet
              "DO\nINPUT.QTY = 2\nB = INPUT.TOTAL\nEXIT DO\nLOOP\n"  // the DO began under it
              "INPUT.QTY = 3\nC = INPUT.TOTAL\n"                     // it ended with the DO
              "DO\nDERIVE OFF\nINPUT.QTY = 4\nD = INPUT.TOTAL\n"     // this DO began without it
              "DO\nINPUT.QTY = 5\nE = INPUT.TOTAL\nEXIT DO\nLOOP\n"
              "INPUT.QTY = 6\nG = INPUT.TOTAL\nEXIT DO\nLOOP\n");
  f.build();
  f.terminal.type("{F2}");
  f.run("Ask");
  // QTY runs from 1 to 6, so a total derived at each step would be 2, 4, 6, 8, 10 and 12. B and E
  // instead repeat the total before them, 2 and 8, because their blocks began under DERIVE OFF.
  for (const auto& [name, total] :
       std::map<std::string, std::string>{{"A", "2"}, {"B", "2"}, {"C", "6"}, {"D", "8"}, {"E", "8"}, {"G", "12"}})
    EXPECT_EQ(f.value(name), total) << name;
  EXPECT_FALSE(f.end().failed()) << f.end().errorMessage;
}

// A hundred passes of 10 ms make about a second, long enough for the typed waits of 100 and 200 ms
// to land in the middle of the loop. T is set only after the loop, so it tells a finished run from
// a stopped one.
const std::string kLoop =
    kVariables + "ESCAPE ON\nPAUSE ON\nDO\nX = X + 1\nDELAY 10\nIF X = 100 THEN EXIT DO\nLOOP\nT = \"done\"\n";

TEST(ProcedurePause, ShowsPausedOverRunningUntilAKey) {
  testing::ProcedureFixture f;
  f.procedure("LOOPS", "Loops", kLoop);
  f.build();
  f.terminal.type("{wait 100}{Enter}");
  // The script has no key left to end the pause, so the wait for one throws. That is the intended
  // way out: it leaves the screen as it stood during the pause, ready to be read.
  EXPECT_THROW(f.run("Loops"), ScriptExhausted);
  // The trailing blank matters: the word is padded to the seven columns of "Running", or its last
  // letter would remain.
  EXPECT_EQ(f.text(2, 73, 79), "Paused ");
  EXPECT_EQ(f.row(25).substr(0, 27), "* Press any key to continue");
  EXPECT_EQ(f.text(25, 68, 79), "  Esc - Exit");
}

TEST(ProcedurePause, GoesOnAfterAKey) {
  testing::ProcedureFixture f;
  f.procedure("LOOPS", "Loops", kLoop);
  f.build();
  // Enter starts the pause and an ordinary letter ends it. The loop then carries on from the X it
  // had reached, and both the status word and the hint in row 25 change back.
  f.terminal.type("{wait 100}{Enter}{wait 1000}x");
  f.run("Loops");
  EXPECT_EQ(f.value("X"), "100");
  EXPECT_EQ(f.value("T"), "done");
  EXPECT_EQ(f.text(2, 73, 79), "Running");
  EXPECT_EQ(f.row(25).substr(0, 30), "* Press Return to pause report");
}

struct StopCase {
  const char* name;
  const char* keys;
};
class ProcedureEsc : public ::testing::TestWithParam<StopCase> {};

TEST_P(ProcedureEsc, StopsTheRunWithoutAMessage) {
  testing::ProcedureFixture f;
  f.procedure("LOOPS", "Loops", kLoop);
  f.build();
  f.terminal.type(GetParam().keys);
  f.run("Loops");
  double x = numericValue(f.value("X"));
  // After 200 ms at 10 ms a pass X is near 20, and the limits leave room for timing. In the paused
  // case the further 1000 ms would have been enough to reach 100, so the upper limit also proves
  // that the loop stood still.
  EXPECT_GT(x, 5);
  EXPECT_LT(x, 50);
  EXPECT_EQ(f.value("T"), "") << "the statements after the loop never ran";
  EXPECT_FALSE(f.end().failed());
}

INSTANTIATE_TEST_SUITE_P(Keys, ProcedureEsc,
                         ::testing::Values(StopCase{"while_running", "{wait 200}{Esc}"},
                                           StopCase{"while_paused", "{wait 200}{Enter}{wait 1000}{Esc}"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProcedureStatus, ShowsItsLineCentredInABox) {
  testing::ProcedureFixture f;
  f.procedure("STATUS", "Status", kVariables + "T = \"three\"\nX = 1.5\nDISPLAY STATUS \"Pass + count\" + X + T\n");
  f.build();
  f.run("Status");
  // 23 characters: (68 - 23) / 2 = 22.5 blanks on each side, a half going to the even 22.
  EXPECT_EQ(f.text(7, 6, 27), std::string(22, ' '));
  // The quoted plus sign is part of the text; those outside the quotes separate items. A blank
  // follows each item, including the last, which gives 13 + 4 + 6 = 23 characters.
  EXPECT_EQ(f.text(7, 28, 50), "Pass + count 1.5 three ");
  EXPECT_EQ(f.text(6, 5, 5), "\xC9") << "the box from row 6, column 5";
  EXPECT_EQ(f.text(8, 75, 75), "\xBC") << "to row 8, column 75";
}

TEST(ProcedureStatus, GoesWithTheBlockItWasFirstShownIn) {
  testing::ProcedureFixture f;
  // The box is first shown inside the DO and shown again on the later passes, so it belongs to
  // that block. Leaving the loop at X = 3 takes it away before the run ends.
  f.procedure("STATUS", "Status", kVariables + "DO\nX = X + 1\nDISPLAY STATUS X\nIF X = 3 THEN EXIT DO\nLOOP\n");
  f.build();
  f.run("Status");
  EXPECT_EQ(f.value("X"), "3");
  EXPECT_EQ(trim(f.row(7)), "") << "what the box covered is back";
}

TEST(ProcedureStatus, AnItemThatIsNoVariableStopsTheRun) {
  testing::ProcedureFixture f;
  f.procedure("STATUS", "Status", "DISPLAY STATUS \"x\" + NOWHERE\n");
  f.build();
  f.runToError("Status");
  EXPECT_EQ(f.end().errorMessage, "Unknown Field or Variable.");
}

TEST(ProcedureListing, ListsTheGlobalNumberAndEveryEntry) {
  testing::ProcedureFixture f;
  // COUNT is changed after LIST VARIABLES, so the listing must hold the value at the time of the
  // statement, 1,234, while the variable itself ends as 0.
  f.procedure("LIST", "List",
              "DECLARE VARIABLES\nCOUNT AS INTEGER\nWHEN AS DATE\nSAID AS TEXT\nNOTHING AS TEXT\nEND\n"
              "GLOBAL NUMBER = 2.5\nCOUNT = 1234\nWHEN = 15706\nSAID = Stringof(80, \"x\")\nNOTHING = \" \"\n"
              "LIST VARIABLES\nCOUNT = 0\n");
  f.build();
  f.run("List");
  EXPECT_EQ(f.value("COUNT"), "0") << "the run goes on after the listing";
  std::string listing = f.dir.read("PROCVAR.R1");
  // Builds an expected line: the name filled up with dots to 50 characters, then the value. COUNT,
  // for example, gets 45 dots. A name longer than 50 would make the unsigned subtraction wrap
  // round, so the names must stay within that.
  auto line = [](const std::string& name, const std::string& value) {
    return " " + name + std::string(50 - name.size(), '.') + " " + value + "\r\n";
  };
  // The global number has to be the first line of the listing; the entries below are looked for
  // anywhere in it.
  EXPECT_EQ(listing.substr(0, line("Global Number", "2.5").size()), line("Global Number", "2.5"));
  EXPECT_NE(listing.find(line("Output", "Disk")), std::string::npos);
  EXPECT_NE(listing.find(line("File_Date", "<blank>")), std::string::npos);
  EXPECT_NE(listing.find(line("COUNT", "1,234")), std::string::npos) << "an INTEGER as its type shows it";
  EXPECT_NE(listing.find(line("WHEN", "01/01/24")), std::string::npos);
  // A value too long for the listing is cut and marked: of the 80 characters 73 remain, followed
  // by ">>".
  EXPECT_NE(listing.find(line("SAID", std::string(73, 'x') + ">>")), std::string::npos) << listing;
  EXPECT_NE(listing.find(line("NOTHING", "<blank>")), std::string::npos);
}

TEST(ProcedureAssignment, TheSystemDateAndTimeMoveTheProgramsClock) {
  testing::ProcedureFixture f;
  f.procedure("CLOCK", "Clock", "SYSTEM DATE = \"12/25/23\"\nSYSTEM TIME = \"14:30:00\"\n");
  f.build();
  // The machine's clock is set to a known moment first, so that the last check can tell a moved
  // program clock from a moved machine clock.
  f.terminal.setTime(LocalDateTime{{2024, 6, 1}, 9, 0, 0, 0});
  f.run("Clock");
  LocalDateTime now = f.console().now();
  EXPECT_EQ(now.date.year, 2023);
  EXPECT_EQ(now.date.month, 12);
  EXPECT_EQ(now.date.day, 25);
  EXPECT_EQ(now.hour, 14);
  EXPECT_EQ(now.minute, 30);
  EXPECT_EQ(f.terminal.localMilliseconds(), millisecondsFromLocal(LocalDateTime{{2024, 6, 1}, 9, 0, 0, 0}))
      << "the machine's clock stays";
}

// Both procedures are set up with the screen as destination. A known name is accepted in any case
// and reads back as "Disk"; an unknown one leaves the screen chosen and does not fail the run.
TEST(ProcedureAssignment, OutputChoosesTheDestination) {
  testing::ProcedureFixture f;
  f.procedure("OUT", "Out", "Output = \"disk\"\n", "screen");
  f.procedure("STAY", "Stay", "Output = \"nowhere\"\n", "screen");
  f.build();
  f.run("Out");
  EXPECT_EQ(f.value("Output"), "Disk");
  EXPECT_EQ(f.end().destination, kOutputToDisk);
  f.run("Stay");
  EXPECT_EQ(f.value("Output"), "Screen");
  EXPECT_EQ(f.end().destination, kOutputToScreen);
}

TEST(ProcedureCommands, BeepAndDelay) {
  testing::ProcedureFixture f;
  f.procedure("NOISE", "Noise", "BEEP\nDELAY 1500\nDELAY 9000\nWAIT\nBEEP\n");
  f.build();
  f.run("Noise");
  ASSERT_EQ(f.terminal.beeps().size(), 2u);
  // The gap is exactly the first delay: the 9000 ms are skipped whole, not shortened to 5000, and
  // WAIT adds nothing.
  EXPECT_EQ(f.terminal.beeps()[1] - f.terminal.beeps()[0], 1500) << "a delay over 5000 ms is not waited";
  EXPECT_FALSE(f.end().failed());
}

struct BadFile {
  const char* name;
  std::string bytes;  // the procedure file; empty: no file at all
  // The line of the statement at fault, or 0 when the file cannot be read and there is no
  // statement to blame.
  int line;
  const char* message;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadFile.
// Without it a failure would print the raw bytes of the struct.
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

ProcedureFile statements(std::vector<std::string> lines) {
  ProcedureFile p;
  p.statements = std::move(lines);
  p.title = "Broken";
  return p;
}

class BrokenProcedure : public ::testing::TestWithParam<BadFile> {};

TEST_P(BrokenProcedure, IsReportedAndLeavesTheFilesAsTheyWere) {
  testing::ProcedureFixture f;
  // A sound procedure is built first so that its title can be run; its file is then removed or
  // replaced behind the program's back.
  f.procedure("BROKEN", "Broken", "BEEP\n");
  f.build();
  if (GetParam().bytes.empty()) {
    std::remove(f.dir.file("BROKEN.PRO").c_str());
  } else {
    f.dir.write("BROKEN.PRO", GetParam().bytes);
  }
  // Taken after the damage is done, so any difference found later comes from the run itself.
  std::map<std::string, std::string> before = testing::snapshot(f.dir.path());
  f.runToError("Broken");
  EXPECT_EQ(f.end().errorLine, GetParam().line);
  EXPECT_EQ(f.end().errorMessage, GetParam().message);
  std::map<std::string, std::string> after = testing::snapshot(f.dir.path());
  after.erase("BROKEN.R1");  // every run that starts makes its output file afresh
  EXPECT_EQ(after, before);
  EXPECT_EQ(trim(f.text(9, 11, 69)), "There is an error in the \"Broken\" Procedure !");
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenProcedure,
    ::testing::Values(BadFile{"declaration_late",
                              procedureFileBytes(statements({"X = 1", "DECLARE OUTPUT FIELDS", "X", "END"})), 2,
                              "Field Declarations Must Precede other Statements"},
                      BadFile{"missing", "", 0, "The procedure file \"BROKEN.PRO\" is missing"},
                      BadFile{"truncated", procedureFileBytes(statements({"DO", "X = 1", "LOOP"})).substr(0, 30), 0,
                              "The procedure file \"BROKEN.PRO\" is damaged"},
                      BadFile{"too_short", "\x01", 0, "The procedure file \"BROKEN.PRO\" is damaged"},
                      BadFile{"unbalanced_do", procedureFileBytes(statements({"DO", "EXIT DO", "LOOP", "LOOP"})), 4,
                              "LOOP without DO"}),
    [](const auto& info) { return std::string(info.param.name); });

struct FileFault {
  int error;
  const char* message;
};
class ProcedureFileFault : public ::testing::TestWithParam<FileFault> {};

TEST_P(ProcedureFileFault, StopsTheRunWithItsMessage) {
  testing::ProcedureFixture f;
  f.procedure("LIST", "List", kVariables + "X = 1\nLIST VARIABLES\nX = 2\n");
  f.build();
  f.files.makeReadOnly("PROCVAR.R1", GetParam().error);  // writing the listing
  f.runToError("List");
  EXPECT_EQ(f.value("X"), "1");
  EXPECT_EQ(f.end().errorLine, 6);
  EXPECT_EQ(f.end().errorMessage, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Errors, ProcedureFileFault,
                         ::testing::Values(FileFault{71, "Disk Error !"},
                                           FileFault{76, "Invalid Drive, Path or Filename !"},
                                           FileFault{64, "Invalid Drive, Path or Filename !"},
                                           FileFault{72, "Bad or Unformatted Disk !"}),
                         [](const auto& info) { return std::to_string(info.param.error); });

TEST(ProcedureFileFault, OtherErrorsGoToTheGeneralHandler) {
  testing::ProcedureFixture f;
  f.procedure("LIST", "List", "LIST VARIABLES\n");
  f.build();
  // Makes the next change to the files fail, counted from what build() has already done. Error 61
  // is not turned into a message that ends the run but leaves run() as an exception.
  f.files.failChange(f.files.changes() + 1, 61);
  EXPECT_THROW(f.run("List"), RunTimeError);
}

}  // namespace
}  // namespace kl
