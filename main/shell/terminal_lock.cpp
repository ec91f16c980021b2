#include "main/shell/terminal_lock.h"

#include <algorithm>
#include <charconv>

namespace kl {

namespace {

constexpr const char* kLockFilePrefix = "KL.T";
constexpr std::chrono::milliseconds kClaimWait{500};

// The terminal number a lock file stands for, or 0 when the name is not one of them.
int terminalOfLockFile(std::string_view name) {
  std::string_view prefix = kLockFilePrefix;
  if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return 0;
  std::string_view digits = name.substr(prefix.size());
  int terminal = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), terminal);
  bool whole = error == std::errc() && end == digits.data() + digits.size();
  bool canonical = digits.front() != '0';
  return whole && canonical && terminal >= 1 && terminal <= kHighestTerminal ? terminal : 0;
}

}  // namespace

std::string terminalLockFileName(int terminal) { return kLockFilePrefix + std::to_string(terminal); }

std::unique_ptr<FileLock> claimTerminal(FileSystem& files, int terminal) {
  std::unique_ptr<FileLock> lock = files.openLock(terminalLockFileName(terminal));
  if (!lock->lock(LockKind::Exclusive, kWholeFile, kClaimWait)) return nullptr;
  return lock;
}

std::vector<int> runningTerminals(FileSystem& files) {
  std::vector<int> running;
  for (const DirectoryEntry& entry : files.find(std::string(kLockFilePrefix) + "*")) {
    int terminal = terminalOfLockFile(entry.name);
    if (terminal == 0 || entry.isDirectory) continue;
    // A lock object of its own sees this program's lock like any other program's.
    if (files.openLock(entry.name)->heldElsewhere(LockKind::Exclusive, kWholeFile)) running.push_back(terminal);
  }
  // Names differing only in letter case are one file to the system.
  std::sort(running.begin(), running.end());
  running.erase(std::unique(running.begin(), running.end()), running.end());
  return running;
}

}  // namespace kl
