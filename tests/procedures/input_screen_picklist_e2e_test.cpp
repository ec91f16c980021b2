// The sample's reports that ask before they run, in a real terminal: the order report's
// input form filled in and the report viewed; then several statements, two customers
// marked in the picklist, printed town by town; the terminal's scratch files are its own.
#include <gtest/gtest.h>

#include "tests/support/shipped_files.h"
#include "tests/support/temp_directory.h"
#include "tests/support/tmux_session.h"

namespace kl {
namespace {

TEST(SampleInputScreens, OrderReportAndSeveralStatementsFromTheMenus) {
  testing::TempDirectory dir;
  testing::copyBuiltSample(dir.path());
  testing::TmuxSession term("KLP=harbour ./KL", dir.path());
  ASSERT_TRUE(term.waitFor("5   Reports", 15000)) << term.capture();
  term.sendKeys("5", true);
  ASSERT_TRUE(term.waitFor("2   Order report")) << term.capture();

  // The input form: each date field moves on when it is full; F2 runs the report.
  term.sendKeys("2", true);
  term.sendKeys("Enter");
  ASSERT_TRUE(term.waitFor("1   Output To Screen")) << term.capture();
  term.sendKeys("1", true);
  ASSERT_TRUE(term.waitFor("The first order date to report")) << term.capture();
  term.sendKeys("011124", true);
  term.sendKeys("301124", true);
  ASSERT_TRUE(term.waitFor("Orders from   01/11/24   to  30/11/24")) << term.capture();
  term.sendKeys("F2");
  ASSERT_TRUE(term.waitFor("Orders from 01/11/24 to 30/11/24")) << term.capture();
  EXPECT_TRUE(term.waitFor("16 orders    net     6,827.55   VAT     1,167.94   total     7,995.49")) << term.capture();
  term.sendKeys("Escape");
  ASSERT_TRUE(term.waitFor("5   Several statements")) << term.capture();

  // Esc on the input form goes back to the menu without a report.
  term.sendKeys("2", true);
  term.sendKeys("Enter");
  ASSERT_TRUE(term.waitFor("1   Output To Screen")) << term.capture();
  term.sendKeys("1", true);
  ASSERT_TRUE(term.waitFor("The first order date to report")) << term.capture();
  term.sendKeys("Escape");
  ASSERT_TRUE(term.waitFor("5   Several statements")) << term.capture();
  EXPECT_EQ(term.capture().find("F3=Search  F5=Again"), std::string::npos) << term.capture();

  // Several statements: to the screen, every customer offered, two marked.
  term.sendKeys("5", true);
  term.sendKeys("Enter");
  ASSERT_TRUE(term.waitFor("1   Output To Screen")) << term.capture();
  term.sendKeys("1", true);
  ASSERT_TRUE(term.waitFor("83 Items - 0 Marked")) << term.capture();
  ASSERT_TRUE(term.waitFor("( )  1081  Anchor Chandlery")) << term.capture();
  for (const char* key : {"Down", "Down", "Space", "Up", "Up", "Space"}) term.sendKeys(key);
  ASSERT_TRUE(term.waitFor("83 Items - 2 Marked")) << term.capture();
  EXPECT_TRUE(term.waitFor("(√)  1013  Beacon Boat Builders")) << term.capture();
  EXPECT_TRUE(dir.exists("PICK1.DAT") && dir.exists("PICK1.2"));
  term.sendKeys("F2");
  ASSERT_TRUE(term.waitFor("F3=Search  F5=Again  F10=Print  Esc=Exit")) << term.capture();
  std::string screen = term.capture();
  size_t penzance = screen.find("Anchor Chandlery"), whitby = screen.find("Beacon Boat Builders");
  ASSERT_NE(penzance, std::string::npos) << screen;
  ASSERT_NE(whitby, std::string::npos) << screen;
  EXPECT_LT(penzance, whitby) << "Penzance comes before Whitby\n" << screen;
  EXPECT_NE(screen.find("Yacht varnish 750ml"), std::string::npos) << screen;
  term.sendKeys("Escape");
  ASSERT_TRUE(term.waitFor("5   Several statements")) << term.capture();
  for (const char* file : {"PICK1.DAT", "PICK1.2", "S1BINDEX.1"}) EXPECT_TRUE(dir.exists(file)) << file;
  EXPECT_FALSE(dir.exists("SPR1")) << "the compaction's copy has taken the data file's name";

  // The next run of any procedure starts without this terminal's subindexes.
  term.sendKeys("1", true);
  term.sendKeys("Enter");
  ASSERT_TRUE(term.waitFor("1   Output To Screen")) << term.capture();
  term.sendKeys("1", true);
  ASSERT_TRUE(term.waitFor("F3=Search  F5=Again  F10=Print  Esc=Exit", 10000)) << term.capture();
  EXPECT_FALSE(dir.exists("S1BINDEX.1"));
  term.sendKeys("Escape");
}

}  // namespace
}  // namespace kl
