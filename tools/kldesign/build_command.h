#pragma once
// kldesign build SRC... DIR: source folders compiled into a data directory.

namespace kl::design {

// argv[0] is the subcommand; returns the program's exit code.
int buildCommand(int argc, char** argv);

}  // namespace kl::design
