#pragma once
// The commands by which a procedure steers the batch menu that runs it, and the menu
// shown next: EXIT BATCH MENU, NEXT BATCH and PRESELECT. They leave their word in the
// system's BatchMenuState, which the menu loop reads when the procedure has ended.
#include "main/procedures/external_commands.h"

namespace kl {

CommandResult exitBatchMenuCommand(CommandContext& context);
CommandResult nextBatchCommand(CommandContext& context);
CommandResult preselectCommand(CommandContext& context);

}  // namespace kl
