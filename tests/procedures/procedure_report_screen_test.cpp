// Procedure runs that print: the report statements, the printer commands and "Output"
// through the report writer, with the output file and a file printer read afterwards.
#include "main/procedures/procedure_report.h"

#include <gtest/gtest.h>

#include "main/console/settings_file.h"
#include "main/procedures/procedure_file.h"
#include "main/report/output_viewer.h"
#include "main/shell/configuration.h"
#include "platform/bytes.h"
#include "tests/procedures/procedure_fixture.h"
#include "tests/support/environment_setting.h"
#include "tests/support/shipped_files.h"

namespace kl {
namespace {

// What a page feed leaves in the output file; the printer gets the form feed alone.
const std::string kPageBreak = "\f" + std::string(80, '.') + "\r\n";
// The literal is split where a hex digit follows an escape: in "\x1bC" the C would be read as part
// of the hex number. The B after the C has character code 66, the page length set below.
const std::string kEscPSetUp =
    "\x1b@\x1bt\x01\x1b"
    "CB\x12\x1bP\x1b"
    "2";  // type 2, 66 lines

// Each test starts with a type 2 printer on port 1 and a page of 66 lines. The port leads to
// PRINTER.PRN in the test's own directory, so whatever is sent to the printer can be read back as
// a file.
class ProcedureReportTest : public ::testing::Test {
 protected:
  ProcedureReportTest() : lpt1("KL_LPT1", f.dir.file("PRINTER.PRN").c_str()) {
    f.dir.write("KL.PRS", testing::shippedFile("KL.PRS"));
    f.dir.write("KL.C1", std::string(kConfigFileLength, '\0'));
    writeConfig(f.state, config::printerType, 2);
    writeConfig(f.state, config::printerPort, 1);
    writeConfig(f.state, config::pageLength, 66);
  }
  // A procedure with a layout: the statements and the layout's lines, then placements.
  void report(const std::string& destination, const std::string& statements, const std::string& layout,
              const std::string& placements = "") {
    // The closing lines are appended directly, so the statements and the layout passed in must
    // each end with a newline. The name REP decides the files the tests use, REP.PRO and REP.R1.
    f.source("rep.proc", "procedure REP\ntitle Report\ndestination " + destination + "\nstatements\n" + statements +
                             "end statements\nlayout\n" + layout + "end layout\n" + placements);
    f.build();
  }
  std::string outputFile() const { return f.dir.read("REP.R1"); }
  // A run that never reached the printer leaves no file, which reads as empty text here.
  std::string printed() const { return f.dir.exists("PRINTER.PRN") ? f.dir.read("PRINTER.PRN") : ""; }

  // f must stay declared before lpt1, because members are initialized in the order of declaration
  // and lpt1 takes its path from f.dir.
  testing::ProcedureFixture f;
  testing::EnvironmentSetting lpt1;
};

// Prints three lines, with N at 1, 2 and 3; the test for leaving comes after the PRINT, so N is
// still 3 when later statements run.
const std::string kCounted =
    "DECLARE OUTPUT FIELDS\n  N\n  Page Number\nEND\nDO\n  N = N + 1\n  PRINT LINE\n  IF N = 3 THEN EXIT DO\nLOOP\n";
const std::string kCountedLayout = ".LINE\nLine [N] on page [P]\n";
// The label P ties [P] in the layout to Page Number, and trim lets the numbers stand in the text
// without padding.
const std::string kCountedPlacements =
    "placement N\n  type INTEGER\n  trim\nplacement Page Number\n  label P\n"
    "  type INTEGER\n  trim\n";

TEST_F(ProcedureReportTest, AScreenRunWritesItsOutputFileAndShowsIt) {
  report("screen", kCounted + "PAGE FEED\n", kCountedLayout, kCountedPlacements);
  f.parts.viewer = outputViewer();
  // The script waits and then presses Esc to leave the viewer; scriptDone below shows that both
  // steps were used.
  f.terminal.type("{wait 100}{Esc}");
  f.run("Report");
  EXPECT_EQ(outputFile(), "Line 1 on page 1\r\nLine 2 on page 1\r\nLine 3 on page 1\r\n" + kPageBreak);
  EXPECT_EQ(f.text(3, 1, 16), "Line 1 on page 1") << "the viewer shows the output file";
  EXPECT_EQ(f.value("Page Number"), "2");
  EXPECT_TRUE(f.terminal.scriptDone());
}

// The designer refuses such a PRINT; a procedure file from elsewhere may hold one.
TEST_F(ProcedureReportTest, AnUndefinedSectionStopsTheRun) {
  // Builds a valid procedure first, then writes over its REP.PRO with one whose second statement
  // names a section the layout lacks. The first PRINT still reaches the output file, so the
  // section is looked up when its statement runs.
  report("disk", "PRINT LINE\n", ".LINE\nline\n");
  ProcedureFile file;
  file.statements = {"PRINT LINE", "PRINT TOTAL"};
  file.hasLayout = true;
  file.layoutLines = {".LINE", "line"};
  file.destination = kOutputToDisk;
  file.title = "Report";
  f.dir.write("REP.PRO", procedureFileBytes(file));
  f.runToError("Report");
  EXPECT_EQ(f.end().errorLine, 2);
  EXPECT_EQ(f.end().errorMessage, "Undefined Print Section");
  EXPECT_EQ(outputFile(), "line\r\n");
}

TEST_F(ProcedureReportTest, PrinterCommandsReachThePrinterBeforeTheNextLine) {
  report("printer",
         "DECLARE OUTPUT FIELDS\n  NAME\nEND\nNAME = \"Ames\"\nBOLD ON\nUNDERLINE ON\n12 CPI\nPRINT LINE\n"
         "UNDERLINE OFF\n8 LPI\nLINE FEED\nPRINT LINE\n",
         ".LINE\nName: [NAME    ]\n", "placement NAME\n");
  f.run("Report");
  // BOLD ON and 12 CPI are sent ahead of the line. The underline codes enclose only the field's
  // text, "Ames", and not the "Name: " before it. 8 LPI comes before the empty line made by LINE
  // FEED, and the run ends with a reset.
  EXPECT_EQ(printed(), kEscPSetUp +
                           "\x1b"
                           "E\x12\x1bM"
                           "Name: \x1b-1"
                           "Ames\x1b-0\r\n\x1b"
                           "0\r\nName: Ames\r\n\x1b@");
  EXPECT_EQ(outputFile(), "Name: Ames\r\n\r\nName: Ames\r\n") << "the file has no codes";
}

TEST_F(ProcedureReportTest, AssigningOutputSendsTheRestToThePrinter) {
  report("disk", kCounted + "Output = \"Printer\"\nPRINT LINE\nOutput = \"Disk\"\nPRINT LINE\n", kCountedLayout,
         kCountedPlacements);
  f.run("Report");
  // Only the line printed between the two assignments arrives, after the set-up codes. N is still
  // 3 from the loop, and with no page feed the page is still 1.
  EXPECT_EQ(printed(), kEscPSetUp + "Line 3 on page 1\r\n");
  EXPECT_EQ(f.value("Output"), "Disk");
}

// The printer commands of the external-command table on a PCL laser printer: LANDSCAPE
// turns the page (8.25 inches: 49 lines), 8 LPI counts eighths, NLQ ON has no code on this
// type, and after MANUAL FEED the form feed of PAGE FEED asks for a new sheet.
TEST_F(ProcedureReportTest, PrinterCommandsOnALaserPrinterWithHandFedSheets) {
  writeConfig(f.state, config::printerType, 8);
  writeConfig(f.state, config::paperWidth, 8.25);
  report("printer",
         "DECLARE OUTPUT FIELDS\n  NAME\n  Bottom Margin\nEND\nNAME = \"Ames\"\nlandscape\nITALICS ON\nNLQ ON\n"
         "8 LPI\nMANUAL FEED\nPRINT LINE\nPAGE FEED\nITALIC OFF\nPRINT LINE\n",
         ".LINE\nName: [NAME    ]\n", "placement NAME\n");
  // The x is the key that answers the prompt for a new sheet.
  f.terminal.type("{wait 100}x");
  f.run("Report");
  const ScreenImage& seen = f.terminal.presented();  // the screen as the key was awaited
  std::string prompt;
  // Reads columns 23 to 56 of row 7, 34 characters, the length of the prompt. The screen's cells
  // lie row after row and count from 0, hence 6 full rows and c - 1.
  for (int c = 23; c <= 56; ++c) prompt += static_cast<char>(seen.chars[static_cast<size_t>(6 * kColumns + c - 1)]);
  EXPECT_EQ(prompt, "Insert new page and press any key.");
  EXPECT_TRUE(f.terminal.scriptDone()) << "one new sheet, after the form feed";
  // In the order of the statements: LANDSCAPE, ITALICS ON and 8 LPI before the first line, with
  // nothing sent for NLQ ON or MANUAL FEED, then the form feed and the code of ITALIC OFF. Command
  // names are accepted in lower case, as "landscape" shows.
  EXPECT_EQ(printed(),
            "\x1b"
            "E\x1b(10U\x1b&l66P\x1b(s10H\x1b&l6D"  // set up for the portrait page
            "\x1b&l1O\x1b(s1S\x1b&l8DName: Ames\r\n"
            "\f\x1b(s0SName: Ames\r\n\x1b"
            "E");
  // 49 lines at 6 to the inch are 8.1667 inches, and one eighth less gives 8.0417.
  EXPECT_EQ(f.value("Bottom Margin"), "8.041666666666666") << "49 lines of the turned page, less one eighth";
}

// The odd pass prints page 1; EVEN PAGE PRINT waits for F1 and runs the statements after
// ODD PAGE PRINT again for page 2.
TEST_F(ProcedureReportTest, OddAndEvenPagesRunTheStatementsTwice) {
  report("printer",
         "DECLARE OUTPUT FIELDS\n  N\n  Page Number\nEND\nODD PAGE PRINT FOR BINDING\nN = N + 1\nPRINT LINE\n"
         "PAGE FEED\nPRINT LINE\nEVEN PAGE PRINT\n",
         kCountedLayout, kCountedPlacements);
  f.terminal.type("{wait 100}{F1}");
  f.run("Report");
  EXPECT_EQ(f.value("N"), "2");
  // FOR BINDING moves the odd page five columns to the right on paper only. Both passes run PAGE
  // FEED, yet one form feed is sent.
  EXPECT_EQ(printed(), kEscPSetUp + "     Line 1 on page 1\r\n\fLine 2 on page 2\r\n\x1b@");
  EXPECT_EQ(outputFile(), "Line 1 on page 1\r\n" + kPageBreak + "Line 1 on page 2\r\n")
      << "the even pass writes no file";
}

TEST_F(ProcedureReportTest, RecordsPrintInIndexOrderAndNoPassStartsInsideALoop) {
  f.source("item.form",
           "form ITEM\ntitle Items\npage\n[NAME      ] [QTY ]\nend page\nfield NAME\n  indexed\nfield QTY\n"
           "  type INTEGER\nrecords NAME | QTY\n  rope | 3\n  Anchor | 12\n  buoy | 1\n");
  report("printer",
         "DECLARE OUTPUT FIELDS\n  ITEM.NAME\n  ITEM.QTY\nEND\nFOR Items ALIAS ITEM WITH NAME IN ORDER\n  PRINT LINE\n"
         "NEXT\nFOR Items ALIAS ITEM\n  ODD PAGE PRINT\nNEXT\n",
         ".LINE\n[ITEM.NAME ] [Q ]\n", "placement ITEM.QTY\n  label Q\n  type INTEGER\n");
  f.runToError("Report");
  // The records are stored as rope, Anchor, buoy and print by name without regard to case.
  // [ITEM.NAME ] is 12 wide with its brackets, and [Q ] gives the number 4 places after a blank.
  EXPECT_EQ(outputFile(), padText("Anchor", 12) + "   12\r\n" + padText("buoy", 12) + "    1\r\n" +
                              padText("rope", 12) + "    3\r\n");
  EXPECT_EQ(f.end().errorMessage, "Illegal within For Loop !");
  // ODD PAGE PRINT is the ninth statement line, inside the second loop; the first loop had already
  // printed all three records.
  EXPECT_EQ(f.end().errorLine, 9);
}

TEST_F(ProcedureReportTest, LeavingAPausedPrinterRunFeedsThePage) {
  report("printer", "ESCAPE ON\nPAUSE ON\nPRINT LINE\nDELAY 500\nPRINT LINE\n", ".LINE\nline\n");
  // Enter answers a pause and Esc ends the run. One line is printed in all, so the second PRINT
  // LINE never took effect.
  f.terminal.type("{wait 200}{Enter}{wait 1000}{Esc}");
  f.run("Report");
  EXPECT_EQ(printed(), kEscPSetUp + "line\r\n\f") << "a form feed, and no reset";
}

TEST_F(ProcedureReportTest, APrinterRunWithoutAPortEndsQuietly) {
  // Takes the port away for this test only; it hides the fixture's setting and is destroyed before
  // it.
  testing::EnvironmentSetting unset("KL_LPT1", nullptr);
  testing::EnvironmentSetting path("PATH", f.dir.path().c_str());
  report("printer", "DECLARE OUTPUT FIELDS\n  N\nEND\nN = 5\nPRINT LINE\n", ".LINE\n[N]\n",
         "placement N\n  type INTEGER\n");
  f.run("Report");
  EXPECT_EQ(f.text(11, 18, 61), "The installed printer port cannot be found !");
  // No statement is at fault, so the line stays 0. N can be read as 0 because the output variables
  // exist before the first statement runs.
  EXPECT_EQ(f.end().errorLine, 0);
  EXPECT_EQ(f.value("N"), "0") << "no statement ran";
}

}  // namespace
}  // namespace kl
