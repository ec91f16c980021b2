#pragma once
// kldesign dump FILE...: system files shown as readable text (code page 437; printed as
// UTF-8).
#include <string>

#include "platform/file_system.h"

namespace kl::design {

// Any file of the directory, by its name: the kind of file decides which dump it gets.
std::string dumpFile(FileSystem& files, const std::string& name);

// argv[0] is the subcommand; returns the program's exit code.
int dumpCommand(int argc, char** argv);

}  // namespace kl::design
