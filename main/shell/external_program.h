#pragma once
// "Run External Program": a command line of the menu run by the operating system's
// command interpreter, with the terminal handed over to it meanwhile.
#include <string_view>

namespace kl {

struct SystemState;

// Runs the command line (trailing blanks removed) in the data directory, then repaints
// the menu's bars and waits a moment, the command's last screen still in view.
void runExternalProgram(SystemState& state, std::string_view commandLine);

}  // namespace kl
