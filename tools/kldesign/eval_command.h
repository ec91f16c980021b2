#pragma once
// kldesign eval: a formula evaluated against fields given on the command line, the
// answer as one line of JSON.
#include <string>
#include <string_view>
#include <vector>

namespace kl::design {

// The JSON text of a string of code page 437 bytes, quotes included.
std::string jsonString(std::string_view bytes);

// Runs the command on its arguments (without the program and subcommand names);
// writes the JSON line to out and the engine's row-2 messages and errors to err.
int runEval(const std::vector<std::string>& args, std::string& out, std::string& err);

// argv[0] is the subcommand; returns the program's exit code.
int evalCommand(int argc, char** argv);

}  // namespace kl::design
