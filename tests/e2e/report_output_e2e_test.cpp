// Report output in a real terminal: the sample application's reports run to the screen and
// the printer, and "Last Output" shows a report in the viewer, which pages, finds text and
// prints to a printer set by KL_LPT1.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_directory.h"
#include "tests/support/tmux_session.h"

namespace kl {
namespace {

namespace fs = std::filesystem;

class ReportOutputE2e : public ::testing::Test {
 protected:
  ReportOutputE2e() {
    fs::path demo = fs::absolute(testing::TmuxSession::binDirectory()).parent_path() / "demo";
    fs::copy(demo, dir.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::remove(dir.file("KL.CMD"));
  }
  std::unique_ptr<testing::TmuxSession> start() {
    auto term =
        std::make_unique<testing::TmuxSession>("KLP=harbour KL_LPT1=" + dir.file("PRINTER.PRN") + " ./KL", dir.path());
    EXPECT_TRUE(term->waitFor("5   Reports", 15000)) << term->capture();
    return term;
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

}  // namespace
}  // namespace kl
