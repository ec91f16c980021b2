#pragma once
// The names of the formula library's functions in their fixed order: position k is the
// function code 128 + k of a translated formula.
#include <string>
#include <vector>

namespace kl {

std::vector<std::string> formulaFunctionNames();

}  // namespace kl
