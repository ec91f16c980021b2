// The terminal of a run without one: waits that end by themselves pass at once on the
// program's clock, a wait for a key that will never come ends with KeyAwaited and the
// last screen, and a changing screen is a program at work, not waiting.
#include <gtest/gtest.h>

#include "platform/detached_terminal.h"

namespace kl {
namespace {

TEST(DetachedTerminal, TimedWaitsPassOnTheClockWithoutSleeping) {
  DetachedTerminal terminal;
  int64_t before = terminal.localMilliseconds();
  for (int i = 0; i < 300; ++i) terminal.waitForInput(10);  // a 3-second notice
  EXPECT_GE(terminal.localMilliseconds() - before, 3000);
  EXPECT_FALSE(terminal.pollKey());
}

TEST(DetachedTerminal, AWaitForAKeyEndsWithTheLastScreen) {
  DetachedTerminal terminal;
  ScreenImage image;
  image.chars.fill(' ');
  std::string text = "Press any key";
  std::copy(text.begin(), text.end(), image.chars.begin() + 24 * kColumns);
  terminal.present(image);
  try {
    for (int waited = 0; waited <= DetachedTerminal::kKeyPatienceMs + 10; waited += 10) terminal.waitForInput(10);
    FAIL() << "the wait never ended";
  } catch (const KeyAwaited& e) {
    EXPECT_EQ(e.screen(), std::string(24, '\n') + "Press any key\n");
  }
}

TEST(DetachedTerminal, AChangingScreenOrASleepIsWorkNotWaiting) {
  DetachedTerminal terminal;
  ScreenImage image;
  image.chars.fill(' ');
  for (int step = 0; step < 40; ++step) {
    for (int i = 0; i < 100; ++i) terminal.waitForInput(10);
    image.chars[static_cast<size_t>(3 * kColumns + step)] = 'x';  // a progress line below row 1
    terminal.present(image);
  }
  for (int step = 0; step < 40; ++step) {
    for (int i = 0; i < 100; ++i) terminal.waitForInput(10);
    terminal.sleep(0);
  }
  auto onlyTheTimeChanges = [&] {
    for (int step = 0; step < 40; ++step) {
      for (int i = 0; i < 100; ++i) terminal.waitForInput(10);
      image.chars[static_cast<size_t>(step)] = 'x';  // the time on row 1, repainted while a key is awaited
      terminal.present(image);
    }
  };
  EXPECT_THROW(onlyTheTimeChanges(), KeyAwaited);
}

}  // namespace
}  // namespace kl
