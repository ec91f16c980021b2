/*
 * Plays a script of keys and waits to the program against a clock that moves only when the program
 * polls, waits or sleeps, or when setTime sets it. The steps form one queue: keyReady clears
 * finished waits from its front, and polling, discarding and waiting all go through it first. Once
 * the queue is empty, the idle time is measured until patience runs out.
 */
#include "platform/headless_terminal.h"

#include <algorithm>
#include <cstdio>

#include "platform/code_page.h"

namespace kl {

HeadlessTerminal::HeadlessTerminal() {
  LocalDateTime t;
  t.date = CivilDate{1996, 3, 5};
  t.hour = 9;
  now_ = millisecondsFromLocal(t);
}

HeadlessTerminal& HeadlessTerminal::type(std::string_view script) {
  for (auto& step : parseKeyScript(script)) steps_.push_back(Step{std::move(step), now_});
  idleSince_ = -1;
  return *this;
}

HeadlessTerminal& HeadlessTerminal::press(const KeyEvent& key) {
  steps_.push_back(Step{key, now_});
  idleSince_ = -1;
  return *this;
}

size_t HeadlessTerminal::keysLeft() const {
  size_t n = 0;
  for (const auto& s : steps_) n += std::holds_alternative<KeyEvent>(s.step) ? 1 : 0;
  return n;
}

void HeadlessTerminal::present(const ScreenImage& image) {
  presented_ = image;
  ++presents_;
}

bool HeadlessTerminal::keyReady() {
  while (!steps_.empty()) {
    if (auto* wait = std::get_if<WaitStep>(&steps_.front().step)) {
      // A wait starts when it reaches the front, not when it was scripted: one of 500 first seen
      // at time 1000 holds back the keys behind it until 1500. -1 means no wait is running.
      if (waitUntil_ < 0) waitUntil_ = now_ + wait->milliseconds;
      if (now_ < waitUntil_) return false;
      waitUntil_ = -1;
      lastWaitEnd_ = now_;
      steps_.pop_front();
      continue;
    }
    return true;
  }
  return false;
}

void HeadlessTerminal::checkPatience() {
  if (!steps_.empty()) return;
  // Idle time counts from the first check that finds the queue empty; a pending wait never counts,
  // and new steps or a delivered key reset it.
  if (idleSince_ < 0) idleSince_ = now_;
  if (now_ - idleSince_ <= patience_) return;
  std::string screen;
  for (int r = 0; r < kRows; ++r) {
    std::string row(reinterpret_cast<const char*>(&presented_.chars[r * kColumns]), kColumns);
    screen += toUtf8(row) + "\n";
  }
  std::string message = "the key script ran out while the program waits for a key; last screen:\n" + screen;
  std::fprintf(stderr, "%s", message.c_str());
  throw ScriptExhausted(message);
}

std::optional<KeyEvent> HeadlessTerminal::pollKey() {
  if (keyReady()) {
    KeyEvent k = std::get<KeyEvent>(steps_.front().step);
    steps_.pop_front();
    idleSince_ = -1;
    return k;
  }
  // A poll that finds nothing lets a little virtual time pass, so busy loops move on.
  now_ += 1;
  checkPatience();
  return std::nullopt;
}

void HeadlessTerminal::discardTypeAhead() {
  // A key counts from when it was typed, or from the end of the pause before it.
  while (keyReady() && now_ - std::max(steps_.front().typedAt, lastWaitEnd_) > kTypeAheadMs) steps_.pop_front();
}

void HeadlessTerminal::waitForInput(int milliseconds) {
  if (keyReady()) return;
  int64_t step = milliseconds < 1 ? 1 : milliseconds;
  // Stops at the end of a running wait, so the key behind it is not delivered late: with 40 ms
  // left, a call for 100 advances only 40.
  if (waitUntil_ >= 0 && waitUntil_ - now_ < step) step = waitUntil_ - now_;
  now_ += step;
  checkPatience();
}

}  // namespace kl
