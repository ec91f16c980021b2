#pragma once
// The mask editor of DATE, TIME and FORMATTED TEXT fields: the template marks each input
// position with the placeholder; every other template character is fixed and shown as it
// stands, and the cursor moves over the input positions only.
#include <string>

#include "main/entry/number_editor.h"

namespace kl {

struct MaskRules {
  std::string mask;  // the template; positions past its end are fixed blanks
  char placeholder = '?';
  bool digitsOnly = false;  // dates, times, and formatted texts with decimals 2
};

// text is the edit text (the template's fixed characters in place), as wide as the field.
EditResult editMasked(SystemState& state, const FieldPlace& place, const std::string& text, bool& clearOnFirstKey,
                      const MaskRules& rules);

// The template with a blank at every input position: the edit text of an empty field.
std::string displayTemplate(const std::string& mask, char placeholder, size_t width);

// A one-line input of plain text for prompts (the record number of F9).
EditResult editPlainLine(SystemState& state, const FieldPlace& place, int width, const std::string& text);

}  // namespace kl
