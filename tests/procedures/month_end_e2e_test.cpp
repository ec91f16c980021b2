// The sample's month-end batch in a real terminal: its export step writes MONTHEND.TXT with
// FIND, OPEN, WRITE and CLOSE, and its SHELL step shows that file through the command
// interpreter, waits for a key and gives the batch its screen back.
#include <gtest/gtest.h>

#include "tests/support/shipped_files.h"
#include "tests/support/temp_directory.h"
#include "tests/support/tmux_session.h"

namespace kl {
namespace {

TEST(MonthEndBatch, ExportsTheDataFilesAndShowsTheExportThroughTheShell) {
  testing::TempDirectory dir;
  testing::copyBuiltSample(dir.path());
  testing::TmuxSession term("KLP=harbour ./KL", dir.path());
  ASSERT_TRUE(term.waitFor("6   Month end", 15000)) << term.capture();
  term.sendKeys("6", true);
  // Steps that cannot run yet end in an error box; a key moves the batch on.
  for (int box = 0; box < 4 && !term.waitFor("Press any Key", 3000); ++box) {
    ASSERT_NE(term.capture().find("There is an error in the"), std::string::npos) << term.capture();
    term.sendKeys("x", true);
  }
  std::string shown = term.capture();
  ASSERT_NE(shown.find("Press any Key"), std::string::npos) << shown;
  EXPECT_EQ(shown.rfind("Harbour Supplies month end: the data files\nCUSTOMER.DAT\nMENUS.DAT\nORDERS.DAT\n", 0), 0u)
      << shown;
  EXPECT_EQ(dir.read("MONTHEND.TXT"),
            "Harbour Supplies month end: the data files\r\nCUSTOMER.DAT\r\nMENUS.DAT\r\nORDERS.DAT\r\n"
            "PRODUCT.DAT\r\nRELATION.DAT\r\n");
  term.sendKeys("x", true);
  ASSERT_TRUE(term.waitFor("9   Exit", 10000)) << term.capture();
  EXPECT_TRUE(term.waitForGone("Press any Key")) << term.capture();
}

}  // namespace
}  // namespace kl
