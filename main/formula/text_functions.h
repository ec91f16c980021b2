#pragma once
// The text functions of the library.
#include <optional>
#include <string>

#include "main/formula/function_library.h"

namespace kl {

// The result of function number, or nothing for a number this group does not handle.
std::optional<std::string> textFunction(int number, FunctionCall& call);

}  // namespace kl
