#pragma once
// The last screen of a start-up that ends the program: a cleared screen with one line.
#include <string_view>

namespace kl {

struct SystemState;

// Clears the screen in light grey on black and writes the text on row 2 from column 1,
// in the overlaid-window colour over a row of blanks; the cursor waits on row 3.
void showFarewell(SystemState& state, std::string_view text);

}  // namespace kl
