#pragma once
// The commands on a whole form named by its title: LOCK and UNLOCK (lock mode 5, kept
// until UNLOCK) and PACK. A title the form directory does not hold stops the run with
// "Unknown Form Name.", as the record commands do.
#include "main/procedures/external_commands.h"

namespace kl {

CommandResult lockCommand(CommandContext& context);
CommandResult unlockCommand(CommandContext& context);

}  // namespace kl
