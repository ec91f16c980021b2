#pragma once
// The external commands that set the run's switches or act at once: BEEP, ESCAPE ON/OFF,
// PAUSE ON/OFF, AUTOPAUSE ON, DERIVE OFF, INDEX OFF and DELAY.
#include "main/procedures/external_commands.h"

namespace kl {

CommandResult beepCommand(CommandContext& context);
CommandResult escapeOnCommand(CommandContext& context);
CommandResult escapeOffCommand(CommandContext& context);
CommandResult autopauseOnCommand(CommandContext& context);
CommandResult pauseOnCommand(CommandContext& context);
CommandResult pauseOffCommand(CommandContext& context);
CommandResult deriveOffCommand(CommandContext& context);
CommandResult indexOffCommand(CommandContext& context);
CommandResult delayCommand(CommandContext& context);

}  // namespace kl
