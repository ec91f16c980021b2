// The sample application's procedures in a real terminal: "Interest table" runs from the
// menus, shows its status, pauses on Enter, chains to "Interest summary", and stops on Esc.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

#include "tests/support/temp_directory.h"
#include "tests/support/tmux_session.h"

namespace kl {
namespace {

namespace fs = std::filesystem;

class SampleProcedures : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::path demo = fs::absolute(testing::TmuxSession::binDirectory()).parent_path() / "demo";
    ASSERT_TRUE(fs::exists(demo / "INTEREST.PRO")) << "the build assembles " << demo;
    fs::copy(demo, dir.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::remove(dir.file("KL.CMD"));
    term = std::make_unique<testing::TmuxSession>("KLP=harbour ./KL", dir.path());
    ASSERT_TRUE(term->waitFor("5   Reports", 15000)) << term->capture();
    term->sendKeys("5", true);
    ASSERT_TRUE(term->waitFor("8   Last order report again")) << term->capture();
    term->sendKeys("9", true);
    term->sendKeys("Enter");
    ASSERT_TRUE(term->waitFor("1   Interest table")) << term->capture();
  }

  // Row 7, where the status box shows its line.
  std::string statusLine() {
    std::istringstream screen(term->capture());
    std::string line;
    for (int row = 1; row <= 7 && std::getline(screen, line); ++row) {
    }
    return line;
  }

  testing::TempDirectory dir;
  std::unique_ptr<testing::TmuxSession> term;
};

TEST_F(SampleProcedures, InterestTableShowsItsStatusPausesAndChains) {
  term->sendKeys("1", true);
  ASSERT_TRUE(term->waitFor("Month 1 balance 1015 under 1,100")) << term->capture();
  EXPECT_TRUE(term->waitFor("Running")) << term->capture();
  term->sendKeys("Enter");
  ASSERT_TRUE(term->waitFor("Paused")) << term->capture();
  EXPECT_TRUE(term->waitFor("* Press any key to continue")) << term->capture();
  std::string month = statusLine();
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  EXPECT_EQ(statusLine(), month) << "no month passes while it is paused";
  term->sendKeys("x", true);
  ASSERT_TRUE(term->waitFor("Running")) << term->capture();
  ASSERT_TRUE(term->waitFor("Month 12 balance 1195.63 over 1,100", 10000)) << term->capture();
  ASSERT_TRUE(term->waitFor("A year at 1.5% a month adds 19.56 %", 5000)) << term->capture();
  ASSERT_TRUE(term->waitFor("1   Interest table", 5000)) << term->capture();
  std::string listing = dir.read("PROCVAR.R1");
  EXPECT_NE(listing.find(" Global Number..................................... 1195.63\r\n"), std::string::npos)
      << listing;
  EXPECT_NE(listing.find(" PERCENT........................................... 19.56\r\n"), std::string::npos)
      << listing;
}

TEST_F(SampleProcedures, EscStopsTheInterestTable) {
  term->sendKeys("1", true);
  ASSERT_TRUE(term->waitFor("Month 2 balance")) << term->capture();
  term->sendKeys("Escape");
  ASSERT_TRUE(term->waitFor("1   Interest table")) << term->capture();
  EXPECT_FALSE(dir.exists("PROCVAR.R1")) << "the chained procedure never ran";
  EXPECT_TRUE(term->waitForGone("Running")) << term->capture();
}

}  // namespace
}  // namespace kl
