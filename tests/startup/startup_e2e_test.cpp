// The main program in a real terminal with the shipped message, printer and configuration
// files: start-up, log-in, the top menu's title.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/startup/startup_fixture.h"
#include "tests/support/shipped_files.h"
#include "tests/support/tmux_session.h"

namespace kl {
namespace {

namespace fs = std::filesystem;

// A system directory with the program and the files the build ships.
void prepareDirectory(const testing::TempDirectory& dir) {
  testing::writeSystemFiles(dir);
  // The test menus replace any shipped ones, so the passwords acc and boss are known.
  dir.write("MENUS.DAT", testing::menuDefinitions(testing::twoUserMenus()));
  fs::path bin = fs::absolute(testing::TmuxSession::binDirectory());
  // These overwrite the fixture versions that writeSystemFiles has just written under the same
  // names.
  for (const char* shipped : {"KL.MSG", "KL.PRS", "KL.C0"}) dir.write(shipped, testing::shippedFile(shipped));
  // writeSystemFiles has put a plain file under this name, and create_symlink fails when the name
  // is already taken.
  fs::remove(dir.file("KL.OVL"));
  fs::create_symlink(bin / "KL.OVL", dir.file("KL.OVL"));
}

// Esc in the top menu and Y end the program with the farewell.
void leave(testing::TmuxSession& term) {
  term.sendKeys("Escape");
  // A failed ASSERT returns from this helper only; the calling test goes on.
  ASSERT_TRUE(term.waitFor("Finished (y/n)")) << term.capture();
  term.sendKeys("y", true);
  EXPECT_TRUE(term.waitForGone("Main Menu")) << term.capture();
  EXPECT_TRUE(term.waitFor("Bye!")) << term.capture();
}

TEST(StartUpInATerminal, KlpLogsInAndShowsTheTopMenuTitle) {
  testing::TempDirectory dir;
  prepareDirectory(dir);
  // KLP is set on the command line itself, so it reaches the program alone and not the test's own
  // environment.
  testing::TmuxSession term("KLP=boss ./KL.OVL", dir.path());
  ASSERT_TRUE(term.waitFor("Main Menu")) << term.capture();
  EXPECT_TRUE(fs::exists(dir.file("MENUS1")));
  EXPECT_TRUE(fs::exists(dir.file("KL.C1")));
  leave(term);
}

TEST(StartUpInATerminal, ThePromptTakesATypedPasswordUnseen) {
  testing::TempDirectory dir;
  prepareDirectory(dir);
  testing::TmuxSession term("./KL.OVL", dir.path());
  ASSERT_TRUE(term.waitFor("password")) << term.capture();
  term.sendKeys("acc", true);
  // Waiting for the three stars makes sure the entry has been echoed; before that, the search for
  // the plain password would prove nothing.
  ASSERT_TRUE(term.waitFor("***")) << term.capture();
  EXPECT_EQ(term.capture().find("acc"), std::string::npos);
  term.sendKeys("Enter");
  EXPECT_TRUE(term.waitFor("Accounts Menu")) << term.capture();
}

TEST(StartUpInATerminal, ThePasswordPromptAsksAgainUntilThePasswordIsRight) {
  testing::TempDirectory dir;
  prepareDirectory(dir);
  // KLP may be set in the environment the session inherits, and would then skip the prompt.
  testing::TmuxSession term("env -u KLP ./KL.OVL", dir.path());
  ASSERT_TRUE(term.waitFor("your password")) << term.capture();
  term.sendKeys("wrong", true);
  ASSERT_TRUE(term.waitFor("*****")) << term.capture();
  EXPECT_EQ(term.capture().find("wrong"), std::string::npos) << "the entry is concealed";
  term.sendKeys("Enter");
  // The prompt text is already on the screen from the first try, so the stars must vanish before
  // its presence says anything about the second.
  ASSERT_TRUE(term.waitForGone("*****")) << term.capture();
  EXPECT_TRUE(term.waitFor("your password")) << term.capture();
  // Backspace takes the s off "bos", and "ss" then completes "boss".
  term.sendKeys("bos", true);
  term.sendKeys("BSpace");
  term.sendKeys("ss", true);
  term.sendKeys("Enter");
  ASSERT_TRUE(term.waitFor("Main Menu")) << term.capture();
  leave(term);
}

}  // namespace
}  // namespace kl
