#pragma once
// Which terminal numbers are running in the data directory. Each terminal has a lock file
// of its own, KL.T<n>, which the program running as that terminal keeps locked for its
// whole run; the operating system drops the lock when the program ends, however it ends,
// so a crashed terminal never keeps its number. The files stay when their programs end:
// removing one that another program is just locking would let two programs hold "its" lock.
#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace kl {

inline constexpr int kHighestTerminal = 99;

std::string terminalLockFileName(int terminal);

// Takes the terminal's lock, waiting a moment for a program that is just ending; nullptr
// when a running program holds it.
std::unique_ptr<FileLock> claimTerminal(FileSystem& files, int terminal);

// The numbers of the terminals running in the directory, in ascending order (this
// program's own among them).
std::vector<int> runningTerminals(FileSystem& files);

}  // namespace kl
