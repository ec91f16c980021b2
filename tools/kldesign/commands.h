#pragma once
// The subcommands of kldesign; each returns the program's exit code.

namespace kl::design {

int evalCommand(int argc, char** argv);

}  // namespace kl::design
