/*
 * Runs the file-name listing action against scripted keys on a headless terminal and compares what
 * reaches the screen, the listing file and the printer. Each test builds its own data directory,
 * then types a choice of what to list and a choice of where to send it. The listing goes to
 * FORMS.R1, and from there to a viewer callback or to the file that stands in for LPT1. Where a
 * script runs out while the action still waits for a key, ScriptExhausted leaves the dialog on the
 * screen, so its state can be read back.
 */
#include "main/admin/file_name_listing.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "main/console/settings_file.h"
#include "main/report/output_viewer.h"
#include "main/shell/configuration.h"
#include "main/storage/directory_files.h"
#include "platform/bytes.h"
#include "tests/support/digit_wait.h"
#include "tests/support/environment_setting.h"
#include "tests/support/headless_system.h"

namespace kl {
namespace {

using testing::kAfterDigits;

// Byte 0xCD is the double horizontal line in code page 437. The 77 characters match columns 1 to
// 77, which the tests read back from the viewer.
const std::string kRule(77, '\xCD');
constexpr const char* kPrinted = "PRINTER.OUT";

// A data directory with three forms and two procedures, LPT1 going to a file and a
// printer whose codes are easy to see.
struct Listing : testing::HeadlessSystem {
  // The base class is constructed before the members, so dir already has a path when lpt1 is
  // initialised from it.
  Listing() : lpt1("KL_LPT1", (dir.path() + "/" + kPrinted).c_str()) {
    copyShippedFiles({"KL.MSG", "KL.C0"});
    dir.write("KL.C1", dir.read("KL.C0"));
    state.settings.screenSaver = false;
    terminal.setPatience(1000);
    // The order of the entries matters: the listing numbers them as they stand, so Orders is
    // expected as No. 3.
    dir.write("BASE.DIR", FormDirectoryEntry{"Customers", "", "CUSTOMER"}.toBytes() +
                              FormDirectoryEntry{"Products", "", "PRODUCT"}.toBytes() +
                              FormDirectoryEntry{"Orders", "", "ORDERS"}.toBytes());
    dir.write("PROC.DIR", ProcedureDirectoryEntry{"Customer list", "CUSTLIST"}.toBytes() +
                              ProcedureDirectoryEntry{"Order report", "ORDREP"}.toBytes());
    // The two markers come back as "<I><L>" at the very start of the printed output, which shows
    // that the codes were sent once and in that order.
    std::string record(1000, ' ');
    record.replace(19, 3, "<I>");
    record.replace(59, 3, "<L>");
    dir.write("KL.PRS", record);
    writeConfig(state, config::printerType, 1);
    writeConfig(state, config::printerPort, 1);
  }

  // The action with the real viewer; what it was asked to show is noted. A script may end
  // on the pause after the last choice, which nothing waits out when no key follows.
  void run(const std::string& keys) {
    terminal.type(keys);
    // The lambda notes the file before showing it, so an empty viewed after a run means that the
    // viewer was not called. Nothing clears the two strings between runs of one Listing.
    listFileNames(state, [this](SystemState& s, const std::string& file, const std::string& title) {
      viewed = file;
      viewedTitle = title;
      showOutputFile(s, file);
    });
  }
  // What is 1 for forms and 2 for procedures; where is 1 for the screen and 2 for the printer. So
  // choose(2, 1) shows the procedures on the screen.
  static std::string choose(int what, int where) {
    return std::to_string(what) + kAfterDigits + std::to_string(where) + kAfterDigits;
  }
  // A printer file that was never created reads as empty, so tests can compare without first
  // asking whether anything was printed.
  std::string printed() { return dir.exists(kPrinted) ? dir.read(kPrinted) : ""; }

  testing::EnvironmentSetting lpt1;
  std::string viewed, viewedTitle;
};

TEST(FileNameListing, TheTwoListsStandBesideColumnSeventyFive) {
  Listing s;
  s.terminal.type("");
  // A null viewer will do here, since the script ends at the first list, long before anything
  // could be shown.
  EXPECT_THROW(listFileNames(s.state, nullptr), ScriptExhausted);
  EXPECT_EQ(s.text(8, 61, 74), "1   Forms     ");
  EXPECT_EQ(s.text(9, 61, 74), "2   Procedures");
  EXPECT_EQ(s.console().readCharAt(7, 75), 0xBB) << "the box's right edge";
  EXPECT_EQ(s.console().readAttributeAt(9, 62), s.state.colours.overlaidWindow);
  s.terminal.type("1" + kAfterDigits);
  EXPECT_THROW(listFileNames(s.state, nullptr), ScriptExhausted);
  EXPECT_EQ(s.text(8, 64, 74), "1   Screen ");
  EXPECT_EQ(s.text(9, 64, 74), "2   Printer");
}

TEST(FileNameListing, FormsToTheScreenAreWrittenToTheListingFileAndShown) {
  Listing s;
  s.run(Listing::choose(1, 1) + "{Esc}");
  EXPECT_EQ(s.viewed, "FORMS.R1");
  EXPECT_EQ(s.viewedTitle, "File Names");
  // The widths add up to the 62 columns read from row 8: 18 + 2 + 6 + 20 + 4 + 12.
  std::string entry =
      std::string(18, ' ') + " 3" + std::string(6, ' ') + padText("Orders", 20) + "    " + padText("ORDERS", 12);
  std::string heading = "                   No.    Form Title              File Name                  ";
  // The first two entries are taken from the viewer's rows 6 and 7, so this also checks that file
  // and screen agree. Row 6 is compared with literal text further down.
  EXPECT_EQ(s.dir.read("FORMS.R1"), kRule + "\r\n" + heading + "\r\n" + kRule + "\r\n" + s.text(6, 1, 62) + "\r\n" +
                                        s.text(7, 1, 62) + "\r\n" + entry + "\r\n" + kRule + "\r\n");
  EXPECT_TRUE(s.terminal.scriptDone());
  EXPECT_EQ(s.text(3, 1, 77), kRule) << "the viewer shows the listing from row 3";
  EXPECT_EQ(s.text(4, 1, 77), heading);
  EXPECT_EQ(s.text(6, 19, 62), " 1      Customers               CUSTOMER    ");
  EXPECT_EQ(s.text(8, 1, 62), entry);
  EXPECT_EQ(s.text(9, 1, 77), kRule);
  EXPECT_TRUE(s.printed().empty());
}

TEST(FileNameListing, ProceduresComeFromProcDir) {
  Listing s;
  s.run(Listing::choose(2, 1) + "{Esc}");
  std::string listing = s.dir.read("FORMS.R1");
  EXPECT_NE(listing.find("Procedure Title"), std::string::npos);
  // The rule straight after ORDREP proves that it is the last entry.
  EXPECT_NE(listing.find(padText("Order report", 20) + "    " + padText("ORDREP", 12) + "\r\n" + kRule),
            std::string::npos)
      << listing;
  EXPECT_EQ(listing.find("CUSTOMER"), std::string::npos);
}

struct LeaveCase {
  const char* name;
  const char* keys;
};
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class LeavingAList : public ::testing::TestWithParam<LeaveCase> {};

// Nothing is listed, and the corner the lists covered is as it was.
TEST_P(LeavingAList, EndsTheActionAndRestoresTheScreen) {
  Listing s;
  // Each row gets its own letter, 'g' for row 6 up to 'm' for row 12, so a row put back in the
  // wrong place would show.
  for (int r = 6; r <= 12; ++r) s.console().writeAt(r, 40, std::string(41, static_cast<char>('a' + r)), 7);
  s.dir.write("FORMS.R1", "old listing");
  s.run(GetParam().keys);
  EXPECT_TRUE(s.viewed.empty());
  EXPECT_EQ(s.dir.read("FORMS.R1"), "old listing");
  for (int r = 6; r <= 12; ++r) EXPECT_EQ(s.text(r, 40, 80), std::string(41, static_cast<char>('a' + r))) << r;
}

INSTANTIATE_TEST_SUITE_P(Keys, LeavingAList,
                         ::testing::Values(LeaveCase{"EscOnWhat", "{Esc}"},
                                           LeaveCase{"EscOnWhere", "1{wait 300}{Esc}"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FileNameListing, AMissingOrEmptyDirectoryListsAndShowsNothing) {
  Listing s;
  std::remove(s.dir.file("BASE.DIR").c_str());
  s.dir.write("FORMS.R1", "old listing");
  s.run(Listing::choose(1, 1));
  EXPECT_TRUE(s.viewed.empty());
  EXPECT_FALSE(s.dir.exists("FORMS.R1")) << "the old listing is gone";
  s.dir.write("PROC.DIR", "");
  s.run(Listing::choose(2, 2));
  EXPECT_FALSE(s.dir.exists("FORMS.R1"));
  EXPECT_EQ(s.printed(), "") << "the printer gets nothing, not even its codes";
}

// Lines up to the end of the file's line i (0-based), and the rest.
std::string linesTo(const std::string& listing, int i) {
  // Each step moves past one line end, so i = 5 returns the first six lines. The listing must hold
  // at least i + 1 line ends.
  size_t at = 0;
  for (int k = 0; k <= i; ++k) at = listing.find("\r\n", at) + 2;
  return listing.substr(0, at);
}

// A page of 15 lines less a bottom margin of 3 and 6 more holds 6 lines: the closing
// line starts a new page.
TEST(FileNameListing, ThePrinterGetsTheCodesThePagesAndAFinalFormFeed) {
  Listing s;
  writeConfig(s.state, config::pageLength, 15);
  writeConfig(s.state, config::bottomMargin, 3);
  s.run(Listing::choose(1, 2));
  EXPECT_TRUE(s.viewed.empty()) << "a printed listing is not shown";
  std::string listing = s.dir.read("FORMS.R1");
  // Rule, heading, rule and three entries make the six lines of page one; only the closing rule is
  // left for page two.
  std::string firstPage = linesTo(listing, 5);
  EXPECT_EQ(s.printed(), std::string("<I><L>\x0F") + firstPage + "\f" + listing.substr(firstPage.size()) + "\f");
}

TEST(FileNameListing, HandFedPaperAsksForANewSheetAfterEachPageBreak) {
  Listing s;
  writeConfig(s.state, config::pageLength, 15);
  writeConfig(s.state, config::bottomMargin, 3);
  writeConfig(s.state, config::paperFeed, 2);
  s.terminal.type(Listing::choose(1, 2));
  EXPECT_THROW(listFileNames(s.state, nullptr), ScriptExhausted);
  EXPECT_EQ(s.text(7, 23, 56), "Insert new page and press any key.");
  EXPECT_EQ(s.console().readAttributeAt(7, 23), s.state.colours.overlaidWindow);
  EXPECT_EQ(s.printed().back(), '\n') << "the closing line has gone to the printer before the prompt";
  // One key for the one page break: the form feed after the closing line asks nothing.
  std::remove(s.dir.file(kPrinted).c_str());
  // The printer file was removed first, so only this run's output is judged. The space answers the
  // prompt; a second prompt would find no key and throw.
  s.run(Listing::choose(1, 2) + " ");
  EXPECT_TRUE(s.terminal.scriptDone());
  EXPECT_EQ(s.printed().back(), '\f');
}

}  // namespace
}  // namespace kl
