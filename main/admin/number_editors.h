#pragma once
// How the settings dialogs edit a number in place: with the calculator-style editors of
// the entry screen, handed in where the program is put together. The entry screen builds
// on the relationships of this subsystem, so this subsystem cannot build on it.
#include <functional>
#include <string>

#include "main/text/text_editors.h"

namespace kl {

struct SystemState;

struct NumberPlace {
  int row = 1;
  int column = 1;
  int colour = 0;
};

struct NumberEditors {
  // An INTEGER edit text (its length the field's width); the text and the key that ended it.
  std::function<EditResult(SystemState&, const NumberPlace&, const std::string& text)> integer;
  // A FIXED POINT edit text with the point that many places from the right.
  std::function<EditResult(SystemState&, const NumberPlace&, const std::string& text, int decimals)> fixed;
};

}  // namespace kl
