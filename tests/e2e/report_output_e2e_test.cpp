// Report output in a real terminal: the sample application's "Last Output" item shows a
// report in the viewer, which pages, finds text and prints to a printer set by KL_LPT1.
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

}  // namespace
}  // namespace kl
