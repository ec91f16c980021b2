// Report output in a real terminal: the sample application's reports run to the screen and
// to printers (a file and a |command on a PCL laser printer), and "Last Output" shows a report
// in the viewer, which pages, finds text and prints to a printer set by KL_LPT1.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/support/shipped_files.h"
#include "tests/support/temp_directory.h"
#include "tests/support/tmux_session.h"

namespace kl {
namespace {

class ReportOutputE2e : public ::testing::Test {
 protected:
  ReportOutputE2e() { testing::copyBuiltSample(dir.path()); }
  // The printer port is the file PRINTER.PRN unless the test names another target.
  std::unique_ptr<testing::TmuxSession> start(const std::string& lpt1 = {}) {
    std::string target = lpt1.empty() ? dir.file("PRINTER.PRN") : lpt1;
    auto term = std::make_unique<testing::TmuxSession>("KLP=harbour KL_LPT1='" + target + "' ./KL", dir.path());
    EXPECT_TRUE(term->waitFor("5   Reports", 15000)) << term->capture();
    return term;
  }
  // The terminal's printer as the terminal settings store it, set before the first start.
  void setPrinter(int16_t type, int16_t topMargin) {
    std::string config = dir.read("KL.C0");
    auto put = [&config](size_t offset, int16_t value) {
      config[offset] = static_cast<char>(value & 0xFF);
      config[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
    };
    put(33, type);
    put(293, topMargin);
    dir.write("KL.C0", config);
  }
  // Runs item n of the Reports menu, choosing the destination (1 screen, 2 printer).
  void runReport(testing::TmuxSession& term, const std::string& item, const std::string& destination) {
    term.sendKeys("5", true);
    ASSERT_TRUE(term.waitFor("8   Earlier reports")) << term.capture();
    term.sendKeys(item, true);
    term.sendKeys("Enter");
    ASSERT_TRUE(term.waitFor("1   Output To Screen")) << term.capture();
    term.sendKeys(destination, true);
  }
  testing::TempDirectory dir;
};

TEST_F(ReportOutputE2e, LastOutputIsPagedSearchedAndPrinted) {
  std::string report = "Orders from 01/01/24 to 31/12/24\r\n";
  for (int i = 1; i <= 1200; ++i) report += "order " + std::to_string(i) + "\r\n";
  dir.write("ORDREP.R1", report);
  auto term = start();
  term->sendKeys("5", true);
  ASSERT_TRUE(term->waitFor("8   Earlier reports")) << term->capture();
  term->sendKeys("8", true);
  term->sendKeys("Enter");
  ASSERT_TRUE(term->waitFor("2   Order report")) << term->capture();
  term->sendKeys("2", true);
  ASSERT_TRUE(term->waitFor("F3=Search  F5=Again  F10=Print  Esc=Exit")) << term->capture();
  EXPECT_TRUE(term->waitFor("Orders from 01/01/24")) << term->capture();
  for (int i = 0; i < 24; ++i) term->sendKeys("PageDown");
  EXPECT_TRUE(term->waitFor("order 504\n")) << "paged into the second chunk:\n" << term->capture();
  term->sendKeys("F3");
  ASSERT_TRUE(term->waitFor("Type the text to search for")) << term->capture();
  term->sendKeys("ORDER 1111", true);
  term->sendKeys("Enter");
  EXPECT_TRUE(term->waitFor("\norder 1111\n")) << term->capture();
  term->sendKeys("F10");
  term->sendKeys("Escape");
  EXPECT_TRUE(term->waitFor("2   Order report")) << term->capture();
  EXPECT_EQ(dir.read("PRINTER.PRN"), report) << "the plain printer of the sample gets the lines alone";
}

TEST_F(ReportOutputE2e, TheCustomerListIsShownPagedPrintedAndFoundAgain) {
  auto term = start();
  term->sendKeys("5", true);
  ASSERT_TRUE(term->waitFor("1   Customer list")) << term->capture();
  term->sendKeys("1", true);
  term->sendKeys("Enter");
  ASSERT_TRUE(term->waitFor("1   Output To Screen")) << term->capture();
  term->sendKeys("1", true);
  ASSERT_TRUE(term->waitFor("F3=Search  F5=Again  F10=Print  Esc=Exit", 10000)) << term->capture();
  EXPECT_TRUE(term->waitFor("Customer list")) << term->capture();
  EXPECT_TRUE(term->waitFor("Page 1")) << term->capture();
  std::string report = dir.read("CUSTLIST.R1");
  size_t pageBreak = report.find("\f" + std::string(80, '.') + "\r\n");
  ASSERT_NE(pageBreak, std::string::npos) << "the list runs to a second page";
  term->sendKeys("PageDown");
  term->sendKeys("PageDown");
  EXPECT_TRUE(term->waitFor("Page 2")) << "paged to the second page:\n" << term->capture();

  term->sendKeys("F10");
  term->sendKeys("Escape");
  ASSERT_TRUE(term->waitFor("8   Earlier reports")) << term->capture();
  std::string printed = dir.read("PRINTER.PRN");
  EXPECT_EQ(printed, report.substr(0, pageBreak) + "\f" + report.substr(pageBreak + 83))
      << "the plain printer gets the lines, and a form feed for the page break";

  term->sendKeys("8", true);
  term->sendKeys("Enter");
  ASSERT_TRUE(term->waitFor("1   Customer list")) << term->capture();
  term->sendKeys("1", true);
  EXPECT_TRUE(term->waitFor("F3=Search  F5=Again  F10=Print  Esc=Exit")) << term->capture();
  EXPECT_TRUE(term->waitFor("Harbour Supplies Ltd          Customer list")) << "Last Output shows it again\n"
                                                                            << term->capture();
  term->sendKeys("Escape");
}

// A printer run of Sales by customer through a |command target, on a PCL laser printer with
// a top margin: the printer gets the set-up codes, the top margin, the report's lines with a
// form feed (and the top margin again) for each page break, and the reset at the end.
TEST_F(ReportOutputE2e, SalesByCustomerReachesALaserPrinterCommandByteForByte) {
  setPrinter(7, 2);
  auto term = start("|cat >> JOB.PRN");
  runReport(*term, "3", "2");
  // The menu stays behind the run's window: the printer's reset marks the end of the run.
  std::string printed;
  for (int i = 0; i < 150 && (printed.size() < 1000 || !printed.ends_with("\x1b"
                                                                          "E"));
       ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    printed = dir.exists("JOB.PRN") ? dir.read("JOB.PRN") : "";
  }
  ASSERT_TRUE(term->waitFor("8   Earlier reports")) << term->capture();
  EXPECT_EQ(term->capture().find("F10=Print"), std::string::npos) << "a printer run opens no viewer";

  std::string report = dir.read("SALESCUS.R1");
  const std::string pageBreak = "\f" + std::string(80, '.') + "\r\n";
  ASSERT_EQ(report.substr(0, 4), "\r\n\r\n") << "the output file starts below the top margin";
  ASSERT_NE(report.find(pageBreak), std::string::npos) << "the report runs to a second page";
  std::string expected = report;
  for (size_t at; (at = expected.find(pageBreak)) != std::string::npos;) expected.replace(at, pageBreak.size(), "\f");
  expected =
      "\x1b"
      "E\x1b(10U\x1b&l70P\x1b(s10H\x1b&l6D" +
      expected +
      "\x1b"
      "E";
  EXPECT_EQ(printed, expected);
}

// The order report runs to the screen with its input form as it opens (from the first
// day to today, every status): every order, the totals line counting them, found with F3
// from the first page.
TEST_F(ReportOutputE2e, TheOrderReportListsEveryOrderAndItsTotalsAreFound) {
  auto term = start();
  runReport(*term, "2", "1");
  ASSERT_TRUE(term->waitFor("The first order date to report")) << term->capture();
  term->sendKeys("F2");
  ASSERT_TRUE(term->waitFor("F3=Search  F5=Again  F10=Print  Esc=Exit", 10000)) << term->capture();
  EXPECT_TRUE(term->waitFor("  Order  Date      Customer")) << term->capture();

  std::string report = dir.read("ORDREP.R1");
  int orders = 0;
  for (size_t at = 0; (at = report.find("\r\n", at)) != std::string::npos; at += 2)
    if (report.compare(at + 2, 2, " 1") == 0) ++orders;
  ASSERT_GT(orders, 100) << report;
  std::string totals = std::to_string(orders) + " orders    net ";
  size_t totalsAt = report.find("\r\n" + totals);
  ASSERT_NE(totalsAt, std::string::npos) << "the count of the lines printed:\n" << report.substr(report.size() - 300);
  std::string totalsLine = report.substr(totalsAt + 2, report.find("\r\n", totalsAt + 2) - totalsAt - 2);

  EXPECT_EQ(term->capture().find(totals), std::string::npos) << "the totals are beyond the first page";
  term->sendKeys("F3");
  ASSERT_TRUE(term->waitFor("Type the text to search for")) << term->capture();
  term->sendKeys("ORDERS    NET", true);
  term->sendKeys("Enter");
  EXPECT_TRUE(term->waitFor("\n" + totalsLine + "\n")) << term->capture();
  term->sendKeys("Escape");
  EXPECT_TRUE(term->waitFor("8   Earlier reports")) << term->capture();
}

}  // namespace
}  // namespace kl
