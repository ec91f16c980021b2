// A terminal smaller than 80 x 25, at the start and while the system runs: the request to
// enlarge it covers the screen, the program waits and keeps what is typed, and Esc there
// leaves unless a screen holds unsaved work.
#include <gtest/gtest.h>

#include <sstream>

#include <unistd.h>

#include "tests/support/shipped_files.h"
#include "tests/support/temp_directory.h"
#include "tests/support/tmux_session.h"

namespace kl {
namespace {

// The message is built as one line with single blanks, which is the form words() gives the
// captured screen before the two are compared.
std::string request(int columns, int rows) {
  return "Kelvane needs a terminal of at least 80 x 25; this one is " + std::to_string(columns) + " x " +
         std::to_string(rows) + ". Enlarge the window, or press Esc to leave.";
}

// The screen's words with single blanks between them: the request is wrapped to the width.
std::string words(const std::string& screen) {
  // Extraction with >> splits at line breaks as well as blanks, so "at least" at the end of one
  // row and "80 x 25" on the next become "at least 80 x 25".
  std::istringstream in(screen);
  std::string text;
  for (std::string word; in >> word;) text += (text.empty() ? "" : " ") + word;
  return text;
}

// The comparison is for equality, so other words left on the screen make it fail. It tries 100
// times with 50 ms between captures, which gives the program at least five seconds to repaint
// after a resize.
bool showsRequest(testing::TmuxSession& term, int columns, int rows) {
  for (int i = 0; i < 100; ++i) {
    if (words(term.capture()) == request(columns, rows)) return true;
    ::usleep(50'000);
  }
  return false;
}

TEST(SmallTerminal, TheSystemWaitsForRoomKeepsWhatIsTypedAndLeavesOnEsc) {
  testing::TempDirectory dir;
  testing::copyBuiltSample(dir.path());
  // Once the program has ended, the same shell writes the terminal modes to STTY.TXT, where the
  // end of the test reads them.
  testing::TmuxSession term("./KL; stty -a > STTY.TXT; echo KL ended $?", dir.path(), 60, 20);
  ASSERT_TRUE(showsRequest(term, 60, 20)) << term.capture();
  term.resize(70, 22);
  ASSERT_TRUE(showsRequest(term, 70, 22)) << term.capture();
  term.resize(80, 25);
  ASSERT_TRUE(term.waitFor("Please enter your password", 15000)) << term.capture();
  term.resize(70, 22);
  ASSERT_TRUE(showsRequest(term, 70, 22)) << term.capture();
  // The password is typed while the request covers the password screen, and it has to take effect
  // once the terminal is large enough again.
  term.sendKeys("HARBOUR", true);
  term.sendKeys("Enter");
  term.resize(80, 25);
  ASSERT_TRUE(term.waitFor("Harbour Supplies Ltd")) << term.capture();
  ASSERT_TRUE(term.waitFor("5   Reports")) << term.capture();

  // At 80 x 24 just one row is missing, and at 79 x 25 further down just one column, so the two
  // sizes check each limit by itself.
  term.resize(80, 24);
  ASSERT_TRUE(showsRequest(term, 80, 24)) << term.capture();
  term.sendKeys("5", true);
  term.resize(80, 25);
  ASSERT_TRUE(term.waitFor("1   Customer list")) << term.capture();

  term.resize(79, 25);
  ASSERT_TRUE(showsRequest(term, 79, 25)) << term.capture();
  term.sendKeys("Escape");
  ASSERT_TRUE(term.waitFor("KL ended 0")) << term.capture();
  EXPECT_EQ(term.capture().find("Kelvane needs"), std::string::npos) << term.capture();
  // The blanks at both ends let each mode be searched as a whole word: " echo " matches neither
  // "-echo", which means the mode is off, nor "echoe".
  std::string modes = " " + words(dir.read("STTY.TXT")) + " ";
  EXPECT_NE(modes.find(" icanon "), std::string::npos) << modes;
  EXPECT_NE(modes.find(" echo "), std::string::npos) << modes;
}

TEST(SmallTerminal, EscAtTheStartLeavesAtOnce) {
  testing::TempDirectory dir;
  testing::copyBuiltSample(dir.path());
  // 40 x 30 has rows enough but too few columns, and the request comes before the password screen
  // has ever been shown.
  testing::TmuxSession term("./KL; echo KL ended $?", dir.path(), 40, 30);
  ASSERT_TRUE(showsRequest(term, 40, 30)) << term.capture();
  term.sendKeys("Escape");
  EXPECT_TRUE(term.waitFor("KL ended 0")) << term.capture();
}

TEST(SmallTerminal, EscWaitsWhileAScreenHoldsUnsavedWork) {
  testing::TempDirectory dir;
  testing::TmuxSession term(testing::TmuxSession::testsDirectory() + "/terminal_probe unsaved", dir.path());
  ASSERT_TRUE(term.waitFor("Probe holding unsaved work")) << term.capture();
  term.resize(60, 20);
  ASSERT_TRUE(showsRequest(term, 60, 20)) << term.capture();
  term.sendKeys("ab", true);
  term.sendKeys("Escape");
  ::usleep(300'000);  // a key right after Esc would make Alt with it
  term.sendKeys("c", true);
  ::usleep(300'000);
  // The request must still be there after the Esc and the later "c", since the probe reports
  // unsaved work.
  EXPECT_TRUE(showsRequest(term, 60, 20)) << "Esc did not leave: " << term.capture();
  term.resize(80, 25);
  // Keys from before and after the Esc arrive in the order typed.
  EXPECT_TRUE(term.waitFor("Typed: abc"))
      << "the keys wait for the program, the Esc was the request's " << term.capture();
  // With room on the screen again, Esc reaches the probe itself and ends it.
  term.sendKeys("Escape");
  EXPECT_TRUE(term.waitFor("Probe ended by its own Esc")) << term.capture();
}

}  // namespace
}  // namespace kl
