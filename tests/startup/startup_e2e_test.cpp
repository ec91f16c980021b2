// The main program in a real terminal: start-up, log-in by KLP, the top menu's title.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/startup/startup_fixture.h"
#include "tests/support/tmux_session.h"

namespace kl {
namespace {

// The system files, two user menus, and the built main program.
void writeTwoUserSystem(const testing::TempDirectory& dir) {
  testing::writeSystemFiles(dir);
  dir.write("MENUS.DAT", testing::menuDefinitions(testing::twoUserMenus()));
  std::filesystem::remove(dir.file("KL.OVL"));
  std::filesystem::create_symlink(std::filesystem::absolute(testing::TmuxSession::binDirectory() + "/KL.OVL"),
                                  dir.file("KL.OVL"));
}

TEST(StartUpInATerminal, KlpLogsInAndShowsTheTopMenuTitle) {
  testing::TempDirectory dir;
  writeTwoUserSystem(dir);

  testing::TmuxSession term("KLP=boss ./KL.OVL", dir.path());
  ASSERT_TRUE(term.waitFor("Main Menu")) << term.capture();
  EXPECT_TRUE(std::filesystem::exists(dir.file("MENUS1")));
  EXPECT_TRUE(std::filesystem::exists(dir.file("KL.C1")));
  term.sendKeys("Escape");
  EXPECT_TRUE(term.waitForGone("Main Menu")) << term.capture();
}

TEST(StartUpInATerminal, ThePasswordPromptAsksAgainUntilThePasswordIsRight) {
  testing::TempDirectory dir;
  writeTwoUserSystem(dir);

  testing::TmuxSession term("env -u KLP ./KL.OVL", dir.path());
  ASSERT_TRUE(term.waitFor("your password")) << term.capture();
  term.sendKeys("wrong", true);
  ASSERT_TRUE(term.waitFor("*****")) << term.capture();
  EXPECT_EQ(term.capture().find("wrong"), std::string::npos) << "the entry is concealed";
  term.sendKeys("Enter");
  ASSERT_TRUE(term.waitForGone("*****")) << term.capture();
  EXPECT_TRUE(term.waitFor("your password")) << term.capture();
  term.sendKeys("bos", true);
  term.sendKeys("BSpace");
  term.sendKeys("ss", true);
  term.sendKeys("Enter");
  ASSERT_TRUE(term.waitFor("Main Menu")) << term.capture();
  term.sendKeys("Escape");
  EXPECT_TRUE(term.waitForGone("Main Menu")) << term.capture();
}

}  // namespace
}  // namespace kl
