// The main program in a real terminal: start-up, log-in by KLP, the top menu's title.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/startup/startup_fixture.h"
#include "tests/support/tmux_session.h"

namespace kl {
namespace {

TEST(StartUpInATerminal, KlpLogsInAndShowsTheTopMenuTitle) {
  testing::TempDirectory dir;
  testing::writeSystemFiles(dir);
  dir.write("MENUS.DAT", testing::menuDefinitions(testing::twoUserMenus()));
  std::filesystem::remove(dir.file("KL.OVL"));
  std::filesystem::create_symlink(std::filesystem::absolute(testing::TmuxSession::binDirectory() + "/KL.OVL"),
                                  dir.file("KL.OVL"));

  testing::TmuxSession term("KLP=boss ./KL.OVL", dir.path());
  ASSERT_TRUE(term.waitFor("Main Menu")) << term.capture();
  EXPECT_TRUE(std::filesystem::exists(dir.file("MENUS1")));
  EXPECT_TRUE(std::filesystem::exists(dir.file("KL.C1")));
  term.sendKeys("Escape");
  EXPECT_TRUE(term.waitForGone("Main Menu")) << term.capture();
}

}  // namespace
}  // namespace kl
