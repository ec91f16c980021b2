#pragma once
// A terminal for tests: keys come from a script, time is virtual (delays and idle polls
// advance it at once), beeps are logged, and a program that waits for a key after the
// script has run out fails loudly instead of hanging.
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/calendar.h"
#include "platform/key_script.h"
#include "platform/terminal.h"

namespace kl {

// Thrown when the script is used up and the program keeps waiting for a key. It is not
// a std::exception, so no handler of the system can take it for a run-time failure.
class ScriptExhausted {
 public:
  explicit ScriptExhausted(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept { return message_.c_str(); }

 private:
  std::string message_;
};

class HeadlessTerminal : public Terminal {
 public:
  HeadlessTerminal();

  // Appends keys and waits in the script syntax of parseKeyScript.
  HeadlessTerminal& type(std::string_view script);
  HeadlessTerminal& press(const KeyEvent& key);
  void setTime(const LocalDateTime& t) { now_ = millisecondsFromLocal(t); }
  void setColours(bool colours) { colours_ = colours; }
  // How long the program may wait for a key once the script has run out.
  void setPatience(int64_t milliseconds) { patience_ = milliseconds; }

  const std::vector<int64_t>& beeps() const { return beeps_; }  // virtual time of each beep
  const ScreenImage& presented() const { return presented_; }
  int presentCount() const { return presents_; }
  bool scriptDone() const { return steps_.empty(); }
  size_t keysLeft() const;
  bool suspended() const { return suspended_; }
  int suspensions() const { return suspensions_; }
  uint8_t handOverAttribute() const { return handOverAttribute_; }

  void present(const ScreenImage& image) override;
  std::optional<KeyEvent> pollKey() override;
  void discardTypeAhead() override;
  void waitForInput(int milliseconds) override;
  void sleep(int milliseconds) override { now_ += milliseconds < 0 ? 0 : milliseconds; }
  int64_t localMilliseconds() override { return now_; }
  void beep() override { beeps_.push_back(now_); }
  bool hasColours() override { return colours_; }
  void suspend(uint8_t attribute) override {
    suspended_ = true;
    ++suspensions_;
    handOverAttribute_ = attribute;
  }
  void resume() override { suspended_ = false; }
  void writeHandedOver(std::string_view text) override { handedOverText_ += text; }
  // What the program wrote to the terminal while it was handed over.
  const std::string& handedOverText() const { return handedOverText_; }

 private:
  // Drops finished waits; true when a key is at the front.
  bool keyReady();
  void checkPatience();

  struct Step {
    ScriptStep step;
    int64_t typedAt;
  };
  std::deque<Step> steps_;
  int64_t lastWaitEnd_ = 0;
  int64_t waitUntil_ = -1;
  int64_t now_;
  int64_t idleSince_ = -1;
  int64_t patience_ = 3'600'000;
  bool colours_ = true;
  bool suspended_ = false;
  int suspensions_ = 0;
  uint8_t handOverAttribute_ = 0;
  std::string handedOverText_;
  std::vector<int64_t> beeps_;
  ScreenImage presented_;
  int presents_ = 0;
};

}  // namespace kl
