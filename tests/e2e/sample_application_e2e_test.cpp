// The shipped sample application in a real terminal: a copy of build/demo, logged in
// with the password the README gives, walked through a sub-menu and left.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_directory.h"
#include "tests/support/tmux_session.h"

namespace kl {
namespace {

namespace fs = std::filesystem;

TEST(SampleApplication, TheReadmePasswordOpensItsMenus) {
  testing::TempDirectory dir;
  fs::path demo = fs::absolute(testing::TmuxSession::binDirectory()).parent_path() / "demo";
  ASSERT_TRUE(fs::exists(demo / "MENUS.DAT")) << "the build assembles " << demo;
  fs::copy(demo, dir.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  fs::remove(dir.file("KL.CMD"));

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
