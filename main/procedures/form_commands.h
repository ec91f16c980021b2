#pragma once
// The commands on a whole form named by its title: LOCK and UNLOCK (lock mode 5, kept
// until UNLOCK) and PACK. A title the form directory does not hold stops the run with
// "Unknown Form Name.", as the record commands do.
#include "main/procedures/external_commands.h"

namespace kl {

// Packs the form (pack_form.h), which shows its progress and takes the pack's own lock; a
// refused lock or a data file in use (reported by the pack) stops the run without a
// message, so that nothing after it works on a form that was not packed.
CommandResult packCommand(CommandContext& context);
CommandResult lockCommand(CommandContext& context);
CommandResult unlockCommand(CommandContext& context);

}  // namespace kl
