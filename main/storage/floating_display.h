#pragma once
#include <string>
#include <string_view>

namespace kl {

// The text of a stored FLOATING PT value in width columns: blanks for the blank value;
// a number too long for the width keeps its leading digits, rounded on the first digit
// cut off (a whole number too long keeps its last digits and a point). numberFormat 2
// ("1.234,56") shows a decimal comma.
std::string floatingDisplay(std::string_view value, int width, int numberFormat = 1);

}  // namespace kl
