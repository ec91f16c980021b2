#pragma once
// Who the user is: the password from outside (KLP, KL.CMD, the reset block, a FREEENTRY
// menu) or typed at the prompt, and the user's working menus built from it.
#include <string>

namespace kl {

struct SystemState;

// The launcher's hand-over: a flag, then the password of its P= option.
inline constexpr const char* kCommandFile = "KL.CMD";

// The password of a restart from "Change Directories": the single character 1.
inline const std::string kRestartMarker = "\x01";

// Reads the start-up texts and, unless restarting, the terminal settings; builds the
// working menus for the user's password. Returns false when the program ends instead:
// Esc at the prompt, or a password from outside that no menu carries.
bool identifyUser(SystemState& state, bool restart);

// The terminal's settings from its KL.C<n> (made from KL.C0 when missing): colours, date
// order and separator, number format, VAT rates.
void readTerminalSettings(SystemState& state);

}  // namespace kl
