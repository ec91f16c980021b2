#pragma once
// Where the formula engine tells the user about a failed formula: row 2 of the screen.
#include <string>
#include <vector>

namespace kl {

struct SystemState;

struct TimedMessage {
  bool beepFirst = true;
  std::string text;
  int milliseconds = 0;
};

class MessageLine {
 public:
  virtual ~MessageLine() = default;
  // The messages one after the other; what the line showed before comes back afterwards.
  virtual void show(const std::vector<TimedMessage>& messages) = 0;
};

// Row 2: saved and cleared, each text typed out in the status line colour and left
// for its time, then restored.
class ScreenMessageLine : public MessageLine {
 public:
  explicit ScreenMessageLine(SystemState& state) : state_(state) {}
  void show(const std::vector<TimedMessage>& messages) override;

 private:
  SystemState& state_;
};

}  // namespace kl
