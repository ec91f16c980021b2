#pragma once
// Running a command line through the operating system's command interpreter.
#include <string>
#include <vector>

namespace kl {

// The interpreter and its options: the words of KL_SHELL, or "/bin/sh -c" when it is unset
// or blank. The command line is passed after them as one last argument, unchanged.
std::vector<std::string> commandInterpreter();

// Runs the command line in the directory and waits for it. The terminal belongs to the
// command meanwhile; Ctrl+C and Ctrl+\ reach the command, not this program. Returns the
// command's exit status (128 + signal number when a signal ended it, 127 when the
// interpreter could not be started). Throws RunTimeError when no process can be made.
int runShellCommand(const std::string& commandLine, const std::string& directory);

}  // namespace kl
