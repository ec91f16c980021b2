#pragma once
// The checks that the directory holds a runnable system.

namespace kl {

struct SystemState;

// The system directory, the drive, the system files and the free disk space. Returns
// false when the system cannot run: the refusal has been shown and the program ends.
// A missing main dictionary only sets the dictionary-missing flag; low disk space is a
// warning that waits for a key.
bool checkSystemFiles(SystemState& state);

}  // namespace kl
