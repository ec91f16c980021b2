#pragma once
// kldesign sources DIR OUT: a source folder for everything a data directory lists.
#include <string>

#include "platform/file_system.h"

namespace kl::design {

// Writes the sources of the forms with their records, the procedures with their input
// forms, the choice lists, menus, relationships and the system forms; returns the number
// of files written.
int writeSourceFolder(FileSystem& files, const std::string& outFolder);

// argv[0] is the subcommand; returns the program's exit code.
int sourcesCommand(int argc, char** argv);

}  // namespace kl::design
