#pragma once
// The pieces of a start-up refusal: a box in the overlaid-window colour, its lines, the
// request for a key and the farewell that ends the program.
#include <string_view>

namespace kl {

struct SystemState;

// One line of the refusal's box.
void sayInBox(SystemState& state, int row, int column, std::string_view text);
// "Press any Key to exit" at the place, a beep, and a key.
void pressAnyKeyToExit(SystemState& state, int row, int column);
// The farewell; always false, for the start-up step to return.
bool endAfterRefusal(SystemState& state);

}  // namespace kl
