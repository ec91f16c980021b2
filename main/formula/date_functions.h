#pragma once
// The date and time functions of the library. They work on the date text of a date
// number under the date order, as the system always did.
#include <optional>
#include <string>

#include "main/formula/function_library.h"

namespace kl {

// The result of function number, or nothing for a number this group does not handle.
std::optional<std::string> dateFunction(int number, FunctionCall& call);

}  // namespace kl
