#pragma once
// DIR.LOC: a directory locked for maintenance lets only the terminal whose number the
// file holds work in it. The system never writes the file itself.
namespace kl {

struct SystemState;

// True when the directory is locked against this terminal; the user has then been told
// and has pressed a key, and the program is to end.
bool lockedOut(SystemState& state);

}  // namespace kl
