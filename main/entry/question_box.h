#pragma once
// The Y/N question of the form screens: a beep, the question in a box over rows 6 to 8,
// and a wait for Y or N in either case.
#include <string>

namespace kl {

struct SystemState;

bool askYesNo(SystemState& state, const std::string& question);

}  // namespace kl
