#pragma once
// What a bracketed control command at the end of a formula asks of the screen.
#include <string>

namespace kl {

struct ControlOutcome {
  std::string run;          // "Y": RUN
  int clearFields = 0;      // 1: CLEARFIELDS
  int delay = 0;            // milliseconds: DELAY n
  std::string disableText;  // DISABLE "text"
  std::string beep;         // "Y": a message command beginning with BEEP
  int cursorField = 0;      // CURSOR name; 0 = none
  std::string message;      // a message command

  void clear() { *this = ControlOutcome(); }
};

}  // namespace kl
