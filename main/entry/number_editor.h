#pragma once
// The calculator-style editors of INTEGER, FIXED POINT and FLOATING PT fields: digits
// enter at the right end and push the earlier ones left, thousands separators stand
// between groups of three, "-" at the right end makes the number negative, and the
// cursor keys move an overwrite cursor over the digits.
#include <string>

#include "main/text/text_editors.h"

namespace kl {

struct SystemState;

// Where a field is edited: its place, colour and the form's clear-on-first-key option
// (the first digit typed replaces the whole content; cleared once a key was handled).
struct FieldPlace {
  int row = 1;
  int column = 1;
  int colour = 0;
};

// text is the field's edit text; its length is the field's screen width and stays so.
EditResult editInteger(SystemState& state, const FieldPlace& place, const std::string& text, bool& clearOnFirstKey);
// decimals places after the point, which stands that far from the right end.
EditResult editFixed(SystemState& state, const FieldPlace& place, const std::string& text, bool& clearOnFirstKey,
                     int decimals);
// The point stands where it is typed.
EditResult editFloat(SystemState& state, const FieldPlace& place, const std::string& text, bool& clearOnFirstKey);

}  // namespace kl
