/*
 * Checks the terminal that plays a typed script on a simulated clock. waitForInput and sleep move
 * that clock on, and pollKey hands over a key once the pauses before it have passed.
 */
#include "platform/headless_terminal.h"

#include <gtest/gtest.h>

namespace kl {
namespace {

TEST(HeadlessTerminal, DeliversKeysAfterTheirWaits) {
  HeadlessTerminal t;
  t.type("a{wait 200}b");
  int64_t start = t.localMilliseconds();
  EXPECT_EQ(t.pollKey()->text, "a");
  int polls = 0;
  std::optional<KeyEvent> k;
  while (!(k = t.pollKey())) {
    t.waitForInput(10);
    ++polls;
  }
  EXPECT_EQ(k->text, "b");
  EXPECT_GE(t.localMilliseconds() - start, 200);
  // Waits of 10 ms need about 20 rounds for the 200 ms pause, with under 30 ms of overshoot
  // allowed.
  EXPECT_LT(t.localMilliseconds() - start, 230);
  EXPECT_GT(polls, 5);
}

TEST(HeadlessTerminal, FailsLoudlyWhenTheScriptRunsOut) {
  HeadlessTerminal t;
  t.type("x");
  t.pollKey();
  EXPECT_THROW(
      {
        for (;;) {
          if (!t.pollKey()) t.waitForInput(10);
        }
      },
      ScriptExhausted);
}

TEST(HeadlessTerminal, TypeAheadIsDroppedButABurstIsKept) {
  HeadlessTerminal t;
  t.type("old{wait 500}new");
  t.sleep(1000);  // "old" has waited a second: type-ahead
  t.discardTypeAhead();
  std::optional<KeyEvent> k;
  while (!(k = t.pollKey())) t.waitForInput(10);  // the pause runs from here
  EXPECT_EQ(k->text, "n");
  t.discardTypeAhead();  // the rest of the burst is not type-ahead
  EXPECT_EQ(t.pollKey()->text, "e");
  // One millisecond over the limit makes the remaining "w" old enough to be dropped, which empties
  // the script.
  t.sleep(kTypeAheadMs + 1);
  t.discardTypeAhead();
  EXPECT_TRUE(t.scriptDone());
}

TEST(HeadlessTerminal, LogsBeepsAtTheirTime) {
  HeadlessTerminal t;
  t.beep();
  t.sleep(55);
  t.beep();
  ASSERT_EQ(t.beeps().size(), 2u);
  EXPECT_EQ(t.beeps()[1] - t.beeps()[0], 55);
}

}  // namespace
}  // namespace kl
