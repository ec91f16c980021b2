#pragma once
// Waiting for a key the way lists and editors do: the time on row 1 kept current and the
// screen saver taking over when nothing happens for long.
#include <functional>
#include <string>

namespace kl {

struct SystemState;

struct KeyWait {
  bool repaintTime = true;
  int repaintEveryMs = 20'000;
  // Called between polls; returning true ends the wait without a key.
  std::function<bool()> betweenPolls{};
};

// The next key, or "" when betweenPolls ended the wait.
std::string waitForKey(SystemState& state, const KeyWait& how);

}  // namespace kl
