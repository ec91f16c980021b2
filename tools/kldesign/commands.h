#pragma once
// The subcommands of kldesign; each returns the program's exit code.

namespace kl::design {

int buildCommand(int argc, char** argv);
int dumpCommand(int argc, char** argv);
int sourcesCommand(int argc, char** argv);
int evalCommand(int argc, char** argv);
int dictionaryCommand(int argc, char** argv);

}  // namespace kl::design
