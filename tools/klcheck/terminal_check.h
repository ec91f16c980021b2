#pragma once
// The terminal check screen: code page 437, the colours, the three frames and the key
// text of every key pressed, so a user sees at once whether the terminal shows the system.
#include <string>

namespace kl {

struct SystemState;

void drawTerminalCheck(SystemState& state);
// Shows the key just read on the check screen.
void showCheckedKey(SystemState& state, const std::string& keyText, bool shift, bool ctrl, bool alt);
// Runs the screen until Esc.
void runTerminalCheck(SystemState& state);

}  // namespace kl
