#pragma once
// The picker for the characters a keyboard may not have: the international letters and
// the Greek and mathematical signs of the PC character set.
#include <string>

namespace kl {

struct SystemState;

// Offers the two lists beside the cursor (on the left when the cursor stands right of
// column 40); the chosen character, or "" on Esc.
std::string pickSpecialCharacter(SystemState& state);

}  // namespace kl
