#pragma once
// Loading a form as the user meets it: with the settings in force, and a message box for
// what keeps the form from opening.
#include <optional>
#include <string_view>

#include "main/storage/form_definition.h"

namespace kl {

struct SystemState;

// The settings in force; reads the entry-screen block of the message file.
FormLoadSettings formLoadSettings(SystemState& state);

// The form, or nothing when it cannot be opened. A CHOICE field whose choice list file is
// missing or empty beeps, names the field in a message box and waits for a key; a damaged
// definition file is named in a box with the way out. A missing definition file gives
// nothing without a message: callers check for it and report it themselves.
std::optional<FormDefinition> loadForm(SystemState& state, std::string_view directory, std::string_view base);

}  // namespace kl
