#pragma once
// What a bracketed control command at the end of a formula asks of the screen. One
// evaluation sets what its command names and nothing else; a screen gathers the outcomes
// of many evaluations with takeOver, a later command replacing what an earlier one set.
#include <optional>
#include <string>

namespace kl {

struct ControlOutcome {
  bool run = false;                          // RUN
  bool clearFields = false;                  // CLEARFIELDS
  int delay = 0;                             // DELAY n: milliseconds; 0 = none
  std::optional<std::string> disableText{};  // DISABLE "text"
  bool beep = false;                         // a message command that begins with BEEP
  std::optional<int> cursorField{};          // CURSOR name: the field, or 0 when no field has the name
  std::optional<std::string> message{};      // a message command: its text, perhaps empty

  // Folds in the outcome of a later evaluation.
  void takeOver(const ControlOutcome& later) {
    run = run || later.run;
    clearFields = clearFields || later.clearFields;
    if (later.delay > 0) delay = later.delay;
    if (later.disableText) disableText = later.disableText;
    beep = beep || later.beep;
    if (later.cursorField) cursorField = later.cursorField;
    if (later.message) message = later.message;
  }
};

}  // namespace kl
