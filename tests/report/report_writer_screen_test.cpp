/*
 * Runs ReportWriter against the screen, disk and printer destinations and compares the window on
 * the terminal, the output file and the bytes the printer received. Each test that needs its own
 * printer settings writes them before start, then prints lines and feeds, and reads the file after
 * finish. PlainReportContext carries state both ways: the writer moves page and bottomMargin
 * there, while tests set pause and escape there to steer it. Key scripts are typed before the call
 * that will wait for them.
 */
#include "main/report/report_writer.h"

#include <gtest/gtest.h>

#include "main/shell/procedure_run.h"
#include "tests/report/report_fixture.h"

namespace kl {
namespace {

using testing::plainLine;

// Stands for one page feed in the output file. The printer gets only the form feed, without the
// row of dots.
const std::string kPageBreak = "\f" + std::string(80, '.') + "\r\n";

// The fixture is a base class, so the data directory and the LPT1 setting exist before output is
// built from sys.state. For the same reason run is declared ahead of output.
class ReportWriterTest : public ::testing::Test, public testing::ReportFixture {
 protected:
  bool start(int destination) { return output.start({.destination = destination, .outputFile = "REPORT.R1"}); }
  std::string outputFile() const { return sys.dir.read("REPORT.R1"); }

  testing::PlainReportContext run;
  ReportWriter output{sys.state, run};
};

// The two top margin lines go to the file but not to the window, whose first row, 4, already holds
// "Customer list". The line feed leaves row 5 blank, so "Ames" lands on row 6.
TEST_F(ReportWriterTest, ScreenOutputWritesTheOutputFileAndTheWindow) {
  usePrinter({.topMargin = 2});
  sys.dir.write("REPORT.R1", "an old report");
  ASSERT_TRUE(start(kOutputToScreen));
  EXPECT_EQ(run.page, 1);
  output.printLine(plainLine("Customer list   "));
  output.lineFeed();
  // This line is 4 + 90 + 1 = 95 characters, so its x falls beyond the screen. The file must keep
  // it, and row 7 must stay blank because the rest is cut, not wrapped.
  output.printLine(plainLine("Ames" + std::string(90, ' ') + "x"));
  output.finish();
  EXPECT_EQ(outputFile(), "\r\n\r\nCustomer list\r\n\r\nAmes" + std::string(90, ' ') + "x\r\n")
      << "top margin first, lines right-trimmed, the old file replaced";
  EXPECT_EQ(sys.text(4, 1, 13), "Customer list");
  EXPECT_EQ(sys.text(6, 1, 4), "Ames");
  EXPECT_EQ(sys.text(7, 1, 80), std::string(80, ' ')) << "a long line is cut at column 80";
  EXPECT_EQ(printed(), "") << "the screen run prints nothing";
}

TEST_F(ReportWriterTest, TheWindowScrollsRowsFourToTwentyFour) {
  sys.console().writeAt(25, 1, "status row", 7);
  ASSERT_TRUE(start(kOutputToDisk));
  for (int i = 1; i <= 25; ++i) output.printLine(plainLine("line " + std::to_string(i)));
  EXPECT_EQ(sys.text(4, 1, 7), "line 5 ");
  EXPECT_EQ(sys.text(24, 1, 7), "line 25");
  EXPECT_EQ(sys.text(25, 1, 10), "status row");
}

// The page number moves on at pageFeed itself. With no further line to come, finish has to leave
// the break in the file.
TEST_F(ReportWriterTest, APageFeedBeforeTheEndLeavesAPageBreakLine) {
  ASSERT_TRUE(start(kOutputToDisk));
  output.printLine(plainLine("one"));
  output.pageFeed();
  EXPECT_EQ(run.page, 2);
  output.finish();
  EXPECT_EQ(outputFile(), "one\r\n" + kPageBreak);
}

// Page 1 opens with its one margin line. After the feed come the break, the margin line of page 2
// and then "two", so finish has no feed left to write.
TEST_F(ReportWriterTest, APageBreakAndItsTopMarginComeBeforeTheNextLine) {
  usePrinter({.topMargin = 1});
  ASSERT_TRUE(start(kOutputToDisk));
  output.printLine(plainLine("one"));
  output.pageFeed();
  output.printLine(plainLine("two"));
  output.finish();
  EXPECT_EQ(outputFile(), "\r\none\r\n" + kPageBreak + "\r\ntwo\r\n") << "no page break owed at the end";
}

// 66 lines a page, 6 of them bottom margin and 3 top margin: 57 lines, 9.5 inches.
TEST_F(ReportWriterTest, BottomMarginCountsTheInchesLeftAndTurnsThePage) {
  usePrinter({.pageLength = 66, .bottomMargin = 6, .topMargin = 3});
  ASSERT_TRUE(start(kOutputToDisk));
  EXPECT_DOUBLE_EQ(run.bottomMargin, 9.5);
  output.printLine(plainLine("a"));
  // At the starting 6 lines an inch, one line takes 1/6 inch.
  EXPECT_NEAR(run.bottomMargin, 9.5 - 1.0 / 6, 1e-9);
  output.linesPerInch(8);
  // A printed line and a bare line feed cost the same: two of them at 0.125 leave 9.5 - 0.167 -
  // 0.25 = 9.083 inches.
  output.printLine(plainLine("b"));
  output.lineFeed();
  EXPECT_NEAR(run.bottomMargin, 9.5 - 1.0 / 6 - 2 * 0.125, 1e-9) << "8 LPI: 0.125 inches a line";
  // The 9.083 inches left hold 72 whole lines of 0.125 inch. The bound of 200 makes a page that
  // never turns fail the test instead of looping forever.
  for (int i = 0; i < 200 && run.page == 1; ++i) output.printLine(plainLine("c"));
  EXPECT_EQ(run.page, 2);
  EXPECT_DOUBLE_EQ(run.bottomMargin, 9.5) << "a new page starts below its top margin";
  // A feed straight after an automatic page turn still counts a page, although nothing was printed
  // on page 2.
  output.pageFeed();
  EXPECT_EQ(run.page, 3);
}

// The same first two arguments are refused with an error when the destination is the printer. Here
// both commands succeed in any order, and restartAt 0 tells the caller to carry on without a
// second pass.
TEST_F(ReportWriterTest, OddAndEvenPagesAreIgnoredForScreenAndDisk) {
  for (int destination : {kOutputToScreen, kOutputToDisk}) {
    ASSERT_TRUE(start(destination));
    EXPECT_EQ(output.oddPagePrint(true, true, 3).error, "");
    EXPECT_EQ(output.evenPagePrint(true).error, "");
    EXPECT_EQ(output.evenPagePrint(false).restartAt, 0);
    output.printLine(plainLine("x"));
    output.finish();
    EXPECT_EQ(outputFile(), "x\r\n");
  }
}

struct PrinterCase {
  std::string name;
  int type;
  std::string setUp;  // sent in front of the first line
  std::string reset;  // sent at the end
};
// GoogleTest finds this through the namespace of PrinterCase and uses it to name the case in its
// messages, in place of a dump of the struct's bytes.
void PrintTo(const PrinterCase& c, std::ostream* os) { *os << c.name; }

class PrinterBytes : public ReportWriterTest, public ::testing::WithParamInterface<PrinterCase> {};

// The top margin line follows the set-up codes, so the printer is configured before any paper
// moves. The output file gets the same text with no codes around it.
TEST_P(PrinterBytes, ReachTheFilePrinterByteForByte) {
  const PrinterCase& c = GetParam();
  usePrinter({.type = c.type, .pageLength = 66, .topMargin = 1});
  ASSERT_TRUE(start(kOutputToPrinter));
  output.printLine(plainLine("Line one   "));
  output.finish();
  EXPECT_EQ(printed(), c.setUp + "\r\nLine one\r\n" + c.reset);
  EXPECT_EQ(outputFile(), "\r\nLine one\r\n");
}

// The literals are split after \x1b wherever the next character is a hex digit, such as E, C or 2.
// A hex escape takes in every hex digit that follows, so "\x1bE" in one piece would be a
// different, overlong escape.
INSTANTIATE_TEST_SUITE_P(Types, PrinterBytes,
                         ::testing::Values(PrinterCase{"PclLaser", 7,
                                                       "\x1b"
                                                       "E\x1b(10U\x1b&l66P\x1b(s10H\x1b&l6D",
                                                       "\x1b"
                                                       "E"},
                                           PrinterCase{"EscPNinePin", 2,
                                                       "\x1b@\x1bt\x01\x1b"
                                                       "CB\x12\x1bP\x1b"
                                                       "2",
                                                       "\x1b@"},
                                           PrinterCase{"DraftStartsWithNlqOff", 10,
                                                       "\x1b@\x1bt\x01\x1b"
                                                       "CB\x1bx0\x12\x1bP\x1b"
                                                       "2",
                                                       "\x1b@"},
                                           PrinterCase{"PlainTextGetsNoStrayLengthByte", 1, "", ""}));

// Port 2 selects KL_LPT2, and the leading bar makes its value a command that is fed the job. The
// page length of 70 shows up in the set-up as &l70P.
TEST_F(ReportWriterTest, ACommandPrinterGetsTheSameBytes) {
  testing::EnvironmentSetting lpt2("KL_LPT2", "|cat > JOB.PRN");
  usePrinter({.type = 7, .port = 2, .pageLength = 70});
  ASSERT_TRUE(start(kOutputToPrinter));
  output.printLine(plainLine("Total"));
  output.pageFeed();
  output.printLine(plainLine("Page two"));
  output.finish();
  EXPECT_EQ(sys.dir.read("JOB.PRN"),
            "\x1b"
            "E\x1b(10U\x1b&l70P\x1b(s10H\x1b&l6D"
            "Total\r\n\fPage two\r\n\x1b"
            "E");
}

// Codes are held back until a line or line feed goes out. Bold and 17 characters an inch are
// therefore sent just ahead of the bare line feed, while the 8 lines an inch and italic codes have
// no line after them and never reach the printer. The waiting form feed is still sent.
TEST_F(ReportWriterTest, PrinterCodesWaitForTheNextLine) {
  usePrinter({.type = 2});
  ASSERT_TRUE(start(kOutputToPrinter));
  output.printLine(plainLine("a"));
  output.addCode(PrinterCode::BoldOn);
  output.charactersPerInch(17);
  output.lineFeed();
  output.linesPerInch(8);
  output.addCode(PrinterCode::ItalicOff);
  output.landscape();  // not a PCL printer: nothing
  output.pageFeed();
  output.finish();
  std::string setUp =
      "\x1b@\x1bt\x01\x1b"
      "CB\x12\x1bP\x1b"
      "2";
  EXPECT_EQ(printed(), setUp +
                           "a\r\n\x1b"
                           "E\x1bP\x0f\r\n" +
                           "\f\x1b@")
      << "a form feed waiting goes before the reset";
}

// Upright, the page gives (66 - 3) / 6 = 10.5 inches. Turned, 8.25 inches at 6 lines an inch is
// 49.5, cut to 49 lines, so (49 - 3) / 6 = 7.667 inches remain, and 7.5 after the printed line.
TEST_F(ReportWriterTest, LandscapeTurnsAPclPageAndItsLength) {
  usePrinter({.type = 8, .pageLength = 66, .bottomMargin = 3, .topMargin = 0, .landscapeHeight = 8.25});
  ASSERT_TRUE(start(kOutputToPrinter));
  output.landscape();
  EXPECT_EQ(run.bottomMargin, 10.5) << "unchanged until the next line";
  output.printLine(plainLine("wide"));
  EXPECT_NEAR(run.bottomMargin, (49 - 3) / 6.0 - 1.0 / 6, 1e-9);
  output.finish();
  EXPECT_NE(printed().find("\x1b&l1Owide\r\n"), std::string::npos);
}

TEST_F(ReportWriterTest, UnsetPortWithoutLpCannotBeFound) {
  testing::EnvironmentSetting unset("KL_LPT1", nullptr);
  // PATH is narrowed to the data directory, which holds no lp program, so the result does not
  // depend on whether the machine running the test has one.
  testing::EnvironmentSetting path("PATH", sys.dir.path().c_str());
  int64_t before = sys.console().milliseconds();
  EXPECT_FALSE(start(kOutputToPrinter));
  EXPECT_EQ(sys.text(11, 18, 61), "The installed printer port cannot be found !");
  EXPECT_EQ(sys.terminal.beeps().size(), 1u);
  EXPECT_GE(sys.console().milliseconds() - before, 3000) << "shown for 3 seconds";
}

// The pipe to a command that has stopped reading breaks: the fault box waits; any key
// sends the rest to the command started again, Esc ends the run.
TEST_F(ReportWriterTest, APrinterFaultAsksAndSendsAgainOrStops) {
  // head takes one byte and exits. The line of 1,048,576 characters is far larger than a pipe
  // normally buffers, so the write meets the broken pipe instead of being absorbed. Since >>
  // appends, each job started leaves one x in JOBS.
  testing::EnvironmentSetting lpt1("KL_LPT1", "|head -c 1 >> JOBS");
  ASSERT_TRUE(start(kOutputToPrinter));
  std::string longLine(1 << 20, 'x');
  sys.terminal.type("{wait 100}{Enter}{wait 100}{Esc}");
  EXPECT_EQ(output.printLine(plainLine(longLine)), ReportFlow::Stop);
  EXPECT_EQ(sys.shown(9, 34, 46), "Printer Fault");
  EXPECT_EQ(sys.terminal.beeps().size(), 2u);
  EXPECT_EQ(sys.dir.read("JOBS"), "xx") << "the first job and the one sent again";
}

// This command reads all its input, so printLine has nothing to notice. The failure is known only
// from the exit status, once finish has closed the job. A single Enter is enough to let finish
// return.
TEST_F(ReportWriterTest, ACommandThatFailsShowsTheFaultAtTheEnd) {
  testing::EnvironmentSetting lpt1("KL_LPT1", "|cat > /dev/null; exit 1");
  ASSERT_TRUE(start(kOutputToPrinter));
  output.printLine(plainLine("x"));
  sys.terminal.type("{wait 100}{Enter}");
  output.finish();
  EXPECT_EQ(sys.shown(9, 34, 46), "Printer Fault");
  EXPECT_TRUE(sys.terminal.scriptDone());
}

TEST_F(ReportWriterTest, HandFedPaperAsksForEachNewSheet) {
  usePrinter({.pageLength = 3, .handFed = true});
  ASSERT_TRUE(start(kOutputToPrinter));
  sys.terminal.type("{wait 100}x");
  // With three lines to a page, the third one fills the sheet and brings up the request, which the
  // scripted x answers.
  for (int i = 0; i < 3; ++i) output.printLine(plainLine("l"));
  EXPECT_EQ(sys.shown(7, 23, 56), "Insert new page and press any key.");
  EXPECT_EQ(run.page, 2);
  EXPECT_TRUE(sys.terminal.scriptDone());

  // With escape on, Esc at the request for paper ends printing: the next line returns Stop, and
  // the destination has changed to disk.
  run.escape = true;
  sys.terminal.type("{Esc}");
  output.pageFeed();
  EXPECT_EQ(output.printLine(plainLine("after the form feed")), ReportFlow::Stop);
  EXPECT_EQ(output.destination(), kOutputToDisk);
}

// 42 lines would fill the window twice, but the script holds one key. Esc at the first pause
// changes the mode from 2 to 1, so the second window passes without waiting. The prompt is checked
// with shown as it stood during the wait, and with text to see that row 25 was cleared afterwards.
TEST_F(ReportWriterTest, AutopauseWaitsAfterEveryTwentyOneLines) {
  run.pause = 2;
  run.escape = true;
  ASSERT_TRUE(start(kOutputToScreen));
  sys.terminal.type("{wait 100}{Esc}");
  for (int i = 1; i <= 42; ++i) output.printLine(plainLine("line"));
  EXPECT_EQ(sys.shown(25, 1, 27), "* Press any key to continue");
  EXPECT_EQ(sys.shown(25, 68, 79), "  Esc - Exit");
  EXPECT_EQ(run.pause, 1) << "Esc switches to PAUSE ON";
  EXPECT_EQ(sys.text(25, 1, 27), std::string(27, ' '));
  EXPECT_TRUE(sys.terminal.scriptDone());
}

// Odd pages go out in the first pass; EVEN PAGE PRINT waits for F1, starts again at the
// statement after ODD PAGE PRINT on page 1, and prints only the even pages.
TEST_F(ReportWriterTest, OddAndEvenPassesPrintEachPageOnce) {
  ASSERT_TRUE(start(kOutputToPrinter));
  // The second argument is what gets this call refused, as the same call with false is accepted
  // below. A refused call engages nothing, so evenPagePrint still finds no odd pass to follow.
  EXPECT_EQ(output.oddPagePrint(true, true, 7).error, "Illegal within For Loop !");
  EXPECT_EQ(output.evenPagePrint(false).error, "Must be preceded by \"Odd Page Print\" !");
  EXPECT_EQ(output.oddPagePrint(true, false, 7).error, "");
  EXPECT_EQ(output.oddPagePrint(false, false, 7).error, "Odd Page printing already engaged !");
  // Plays the part of the report's statements between the two commands. It runs once for each
  // pass, as a caller would after jumping back to restartAt.
  auto printPages = [&] {
    output.printLine(plainLine("page 1"));
    output.pageFeed();
    output.printLine(plainLine("page 2"));
    output.pageFeed();
  };
  printPages();
  sys.terminal.type("{wait 100}x{Enter}{F1}");
  PassChange even = output.evenPagePrint(false);
  EXPECT_EQ(even.restartAt, 7);
  EXPECT_EQ(run.page, 1);
  EXPECT_EQ(sys.shown(9, 22, 56), "Press F1 when ready for Even Pages.");
  EXPECT_TRUE(sys.terminal.scriptDone()) << "only F1 goes on";
  printPages();
  EXPECT_EQ(output.evenPagePrint(false).restartAt, 0) << "the end of the even pass goes on";
  output.finish();
  // Each page and its form feed are printed once over the two passes: page 1 in the first,
  // indented by five spaces, and page 2 in the second.
  EXPECT_EQ(printed(), "     page 1\r\n\fpage 2\r\n\f") << "binding margin on the odd pages only";
  EXPECT_EQ(outputFile(), "page 1\r\n" + kPageBreak + "page 2\r\n" + kPageBreak) << "the file gets the odd pass";
}

}  // namespace
}  // namespace kl
