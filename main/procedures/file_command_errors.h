#pragma once
// The file errors of the external file commands. The errors a user can put right end the
// command with their message (result 1); a drive that is not ready shows the "Disk Error
// !" box, where Esc stops the procedure (result 2) and any other key tries the failing
// operation again; every other error goes on to the program's general handler (a full
// disk ends the program there, after the user has been told).
#include <functional>

#include "main/procedures/external_commands.h"

namespace kl {

struct SystemState;

// Runs the command's handler under the rules above.
CommandHandler withFileErrors(CommandHandler handler);

// Runs one file operation until it works, the Disk Error box between the tries; Esc in
// the box leaves the command through withFileErrors with result 2.
void retryingDiskErrors(SystemState& state, const std::function<void()>& operation);

// The box: true to try again, false when the user pressed Esc.
bool diskErrorRetry(SystemState& state);

}  // namespace kl
