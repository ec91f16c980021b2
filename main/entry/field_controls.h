#pragma once
// The control line of a field: keywords that steer the entry screen (where Enter goes,
// the help text, the start field, the auto-dial field, when the field is recomputed),
// followed by the field's derived formula.
#include <string>
#include <string_view>

namespace kl {

struct FieldControls {
  std::string gotoName;  // the field Enter moves to; empty for none
  std::string helpText;  // at most 80 characters
  std::string formula;   // the derived formula; empty when the field is not derived
  bool startHere = false;
  bool autoDial = false;
  bool current = false;  // recomputed whenever a record is read
  bool retest = false;   // recomputed before a record is saved
};

// Keywords are matched at the start of what is left, without regard to case; the first
// text that starts with none of them is the formula. A keyword whose operand is missing
// ends the line, and the field then has no formula.
FieldControls parseControlLine(std::string_view line);

}  // namespace kl
