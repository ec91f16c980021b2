#pragma once
// The orderly end of the program, after "Exit to DOS", "Finished (y/n)", the last item of
// a "Batch Execute" top menu or the directory lock.
namespace kl {

struct SystemState;

// Deletes the working menu file and types the farewell on row 2 of a cleared screen,
// leaving the cursor on row 3.
void exitProgram(SystemState& state);

}  // namespace kl
