// The terminal check screen in a real terminal: frames, shades and decoded keys.
#include <gtest/gtest.h>

#include "tests/support/temp_directory.h"
#include "tests/support/tmux_session.h"

namespace kl {
namespace {

TEST(TerminalCheck, ShowsFramesAndDecodedKeys) {
  testing::TempDirectory dir;
  testing::TmuxSession term(testing::TmuxSession::binDirectory() + "/klcheck", dir.path());
  ASSERT_TRUE(term.waitFor("Kelvane terminal check")) << term.capture();
  std::string screen = term.capture();
  EXPECT_NE(screen.find("\u2554\u2550\u2550\u2550\u2550\u2557"), std::string::npos) << screen;  // double frame
  EXPECT_NE(screen.find("\u250C\u2500\u2500\u2500\u2500\u2510"), std::string::npos) << screen;  // single frame
  EXPECT_NE(screen.find("\u2591\u2592\u2593\u2588"), std::string::npos) << screen;              // shades
  term.sendKeys("F5");
  EXPECT_TRUE(term.waitFor("Key: F5   codes: 0 63")) << term.capture();
  term.sendKeys("S-Right");
  EXPECT_TRUE(term.waitFor("Key: Shift+Right")) << term.capture();
  term.sendKeys("\xc3\xa9", true);  // é arrives as code page 437 byte 130
  EXPECT_TRUE(term.waitFor("codes: 130")) << term.capture();
  term.sendKeys("Escape");
  EXPECT_TRUE(term.waitForGone("Kelvane terminal check")) << term.capture();
}

}  // namespace
}  // namespace kl
