#pragma once
// SHELL and SHELL SMOOTH: an operating-system command line run through the command
// interpreter (KL_SHELL) with the terminal handed over to it, and the screen as it was
// afterwards. SHELL clears the screen first and lets the user read what the command
// wrote before the screen comes back; SHELL SMOOTH keeps the screen and goes straight on.
#include "main/procedures/external_commands.h"

namespace kl {

CommandResult shellCommand(CommandContext& context);
CommandResult shellSmoothCommand(CommandContext& context);

}  // namespace kl
