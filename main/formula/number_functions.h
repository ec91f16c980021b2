#pragma once
// The arithmetic functions of the library: rounding, Mod, Random, the mathematical
// functions and the VAT functions.
#include <optional>
#include <string>

#include "main/formula/function_library.h"

namespace kl {

// The result of function number, or nothing for a number this group does not handle.
std::optional<std::string> numberFunction(int number, FunctionCall& call);

// Mod of two numbers as Mod gives it (a whole number); nothing for "Error" (a divisor of
// zero). Raises ArithmeticFailure for a number beyond a long or a divisor rounding to zero.
std::optional<double> moduloOf(double x, double y);

}  // namespace kl
