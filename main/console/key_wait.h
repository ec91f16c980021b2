#pragma once
// Waiting for one key, as message boxes do.
#include <string>

namespace kl {

struct SystemState;

// Returns the next key; the screen saver takes over when it is due while waiting.
std::string waitForKey(SystemState& state);

}  // namespace kl
