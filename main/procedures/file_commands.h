#pragma once
// The external commands over one outside file and the directory: CLOSE, FIND, OPEN,
// SEEK, READ ... TO, WRITE and ERASE. Their file errors are handled as
// file_command_errors.h says; the table wraps each in withFileErrors.
#include "main/procedures/external_commands.h"

namespace kl {

CommandResult closeCommand(CommandContext& context);
CommandResult findCommand(CommandContext& context);
CommandResult openCommand(CommandContext& context);
CommandResult seekCommand(CommandContext& context);
CommandResult readCommand(CommandContext& context);
CommandResult writeCommand(CommandContext& context);
CommandResult eraseCommand(CommandContext& context);

}  // namespace kl
