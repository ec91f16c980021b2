// "List file names" of the sample application in a real terminal: the forms listed to the
// screen, read in the output viewer, and back to the Maintenance menu.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/shipped_files.h"
#include "tests/support/temp_directory.h"
#include "tests/support/tmux_session.h"

namespace kl {
namespace {

namespace fs = std::filesystem;

// The expected text lists Customers, Orders and Products with their file names, so the test
// depends on the form list of the shipped sample.
TEST(SampleFileListing, TheFormsAreListedInTheViewer) {
  testing::TempDirectory dir;
  testing::copyBuiltSample(dir.path());

  testing::TmuxSession term("KLP=harbour ./KL", dir.path());
  ASSERT_TRUE(term.waitFor("Harbour Supplies Ltd", 15000)) << term.capture();
  ASSERT_TRUE(term.waitFor("7   Maintenance")) << term.capture();
  term.sendKeys("7", true);
  ASSERT_TRUE(term.waitFor("4   List file names")) << term.capture();
  term.sendKeys("4", true);
  ASSERT_TRUE(term.waitFor("2   Procedures")) << term.capture();
  // The wait after each choice looks for a neighbouring item of the next list, here "2   Printer",
  // so the following digit is not sent until that list is up.
  term.sendKeys("1", true);
  ASSERT_TRUE(term.waitFor("2   Printer")) << term.capture();
  term.sendKeys("1", true);
  ASSERT_TRUE(term.waitFor("F10=Print  Esc=Exit")) << term.capture();

  std::string screen = term.capture();
  // A rule is 77 double horizontal box characters, added as whole strings because each takes three
  // bytes in UTF-8.
  const std::string rule = [] {
    std::string line;
    for (int k = 0; k < 77; ++k) line += "\u2550";
    return line;
  }();
  std::string expected = rule + "\n" + "                   No.    Form Title              File Name\n" + rule + "\n" +
                         "                   1      Customers               CUSTOMER\n" +
                         "                   2      Orders                  ORDERS\n" +
                         "                   3      Products                PRODUCT\n" + rule + "\n";
  // Putting the key line in front pins the listing to the row directly below it, so extra rows
  // above the first rule would fail the match.
  EXPECT_NE(screen.find("Esc=Exit\n" + expected), std::string::npos) << screen;
  EXPECT_TRUE(fs::exists(dir.file("FORMS.R1")));

  term.sendKeys("Escape");
  ASSERT_TRUE(term.waitForGone("F10=Print")) << term.capture();
  EXPECT_TRUE(term.waitFor("4   List file names")) << "back in the menu: " << term.capture();
}

}  // namespace
}  // namespace kl
