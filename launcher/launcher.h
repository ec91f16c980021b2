#pragma once
// The launcher's checks and hand-over: the directory, the memory, the command-line
// options and the command file KL.CMD for the main program.
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "platform/machine.h"

namespace kl {

class Console;

// The value of an option ("P=" or "D=") found anywhere in the command line, upper case,
// cut or padded to width; blanks when the option is absent.
std::string scanOption(std::string_view commandLine, std::string_view option, size_t width);

// The 30 bytes of KL.CMD: the hand-over flag 1, the password (20) and the D= value (8).
std::string commandFileBytes(std::string_view commandLine);

enum class LaunchOutcome { StartMainProgram, Refused };

// Runs every check on the screen; on success KL.CMD is written and the screen is left
// cleared for the main program.
LaunchOutcome runLauncher(Console& console, FileSystem& files, const MachineMemory& memory,
                          std::string_view commandLine);

}  // namespace kl
