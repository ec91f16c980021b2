#pragma once
// The terminal of a run that has none (klrun): no key ever comes, nothing is shown. Waits
// that end by themselves (a notice shown for a few seconds) pass at once on the program's
// clock; a program that keeps waiting for input past kKeyPatienceMs is waiting for a key
// that will never come, and the terminal ends that wait by throwing KeyAwaited.
#include <string>

#include "platform/terminal.h"

namespace kl {

// Thrown out of waitForInput when the program waits for a key. Not a std::exception, so
// no handler of the system takes it for a run-time failure and carries on.
class KeyAwaited {
 public:
  explicit KeyAwaited(std::string screen) : screen_(std::move(screen)) {}
  // The last screen the program presented, row by row in UTF-8, trailing blanks removed.
  const std::string& screen() const { return screen_; }

 private:
  std::string screen_;
};

class DetachedTerminal : public Terminal {
 public:
  // Longer than any notice that ends by itself, shorter than the repaint of the time
  // on row 1 (20 s), which a key wait does while it waits.
  static constexpr int kKeyPatienceMs = 15'000;

  void present(const ScreenImage& image) override;
  std::optional<KeyEvent> pollKey() override { return std::nullopt; }
  void discardTypeAhead() override {}
  void waitForInput(int milliseconds) override;
  void sleep(int milliseconds) override;
  int64_t localMilliseconds() override;
  void beep() override {}
  bool hasColours() override { return false; }
  void suspend(uint8_t) override {}
  void resume() override {}
  // What an external program run by the procedure has to say goes to standard error.
  void writeHandedOver(std::string_view text) override;

  const ScreenImage& presented() const { return presented_; }

 private:
  ScreenImage presented_;
  int64_t skipped_ = 0;  // waits that passed at once, added to the clock
  int64_t waited_ = 0;   // input waited for since the screen last changed
};

}  // namespace kl
