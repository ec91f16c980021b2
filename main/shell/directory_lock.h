#pragma once
// DIR.LOC: a directory locked for maintenance lets only the terminal whose number the
// file holds work in it. Every other terminal is refused when its menu opens and leaves at
// its next menu choice, so that one person can do maintenance alone.
#include <string>
#include <vector>

namespace kl {

struct SystemState;

// True when the directory is locked against this terminal; the user has then been told
// and has pressed a key, and the program is to end.
bool lockedOut(SystemState& state);

// "Lock Directory": DIR.LOC with this terminal's number; the box names the other
// terminals still running, which leave at their next menu choice.
void lockDirectory(SystemState& state);
// "Clear Access Locks": removes DIR.LOC, and the box shows the terminals running here.
void clearAccessLocks(SystemState& state);

// Terminal numbers as a short text: runs of three or more as ranges ("1-4, 7, 9").
std::string terminalListText(const std::vector<int>& terminals);

}  // namespace kl
