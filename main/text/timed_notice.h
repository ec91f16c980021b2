#pragma once
// A short notice in a box that goes away by itself: what lies under it is saved first and
// put back after the wait.
#include <string_view>

namespace kl {

struct SystemState;

struct TimedNotice {
  int saveTop, saveLeft, saveBottom, saveRight;  // the area put back afterwards
  int boxTop, boxLeft, boxBottom, boxRight;      // the message box, in firstWindow
  int row, column;
  std::string_view text;
  int milliseconds;
};

// The text is written in the given attribute.
void showTimedNotice(SystemState& state, const TimedNotice& notice, int attribute);

}  // namespace kl
