// The shipped sample application in a real terminal: a copy of the built sample, logged in
// with the password the README gives, walked through a sub-menu and left.
#include <gtest/gtest.h>

#include "tests/support/shipped_files.h"
#include "tests/support/temp_directory.h"
#include "tests/support/tmux_session.h"

namespace kl {
namespace {

TEST(SampleApplication, TheReadmePasswordOpensItsMenus) {
  testing::TempDirectory dir;
  testing::copyBuiltSample(dir.path());

  testing::TmuxSession term("KLP=harbour ./KL", dir.path());
  ASSERT_TRUE(term.waitFor("Harbour Supplies Ltd", 15000)) << term.capture();
  ASSERT_TRUE(term.waitFor("5   Reports")) << term.capture();
  term.sendKeys("5", true);
  ASSERT_TRUE(term.waitFor("1   Customer list")) << term.capture();
  term.sendKeys("Escape");
  ASSERT_TRUE(term.waitForGone("1   Customer list")) << term.capture();
  term.sendKeys("Escape");
  ASSERT_TRUE(term.waitFor("Finished (y/n)")) << term.capture();
  term.sendKeys("y", true);
  EXPECT_TRUE(term.waitFor("Thank you for using Kelvane")) << term.capture();
}

}  // namespace
}  // namespace kl
