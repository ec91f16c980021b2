#pragma once
// kldesign dictionary WORDLIST DIR: the spelling dictionary KL.D01 of a system directory
// built from a word list, and its index written into the directory's KL.MSG.

namespace kl::design {

// argv[0] is the subcommand; returns the program's exit code.
int dictionaryCommand(int argc, char** argv);

}  // namespace kl::design
