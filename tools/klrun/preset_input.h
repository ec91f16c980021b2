#pragma once
// The input screen of a run without a terminal: the input form's fields take the values
// given on the command line (--set FIELD=VALUE) as if typed, the others stay blank, and
// a field that must always be filled in and has no value stops the run before it starts.
#include <string>
#include <vector>

#include "main/procedures/procedure_input.h"

namespace kl {
struct FormStorage;
}

namespace kl::run {

struct PresetValue {
  std::string field;  // code page 437
  std::string text;   // as a user would type it, code page 437
};

// The input screen; a refusal (an unknown field, a value the field cannot take, a
// mandatory field left blank, an input screen recalled) sets the error flag and leaves
// its reason in refusal.
InputScreen presetInput(FormStorage& storage, std::vector<PresetValue> presets, std::string& refusal);

}  // namespace kl::run
