#pragma once
// Advisory locks on byte ranges of files, shared or exclusive, that every program working
// on the same files respects and that the operating system drops when a program ends, however
// it ends: a crash never leaves a lock behind.
//
// A lock belongs to the FileLock object that took it (on Linux, to its open file
// description), not to the process: closing any other descriptor of the same file, in this
// program or another, never drops it, and two FileLock objects on one file conflict with
// each other even within one program. Locks say nothing about the bytes themselves; a range
// may lie beyond the end of the file, and other opens of the file read and write as before.
#include <chrono>
#include <cstdint>

namespace kl {

enum class LockKind {
  Shared,     // any number of holders at once, none of them exclusive
  Exclusive,  // one holder, no other lock on any byte of the range
};

// Bytes start .. start + length - 1; a length of 0 reaches past any end of the file.
struct LockRange {
  uint64_t start = 0;
  uint64_t length = 0;
};

// The whole file, however long it grows.
inline constexpr LockRange kWholeFile{};

// One file opened for locking, on a descriptor of its own that stays open as long as the
// object lives. Destroying the object drops every lock it holds.
class FileLock {
 public:
  virtual ~FileLock() = default;

  // Takes the lock at once, or returns false when a lock held elsewhere conflicts. Taking a
  // lock on a range this object holds already replaces the kind of its own lock there
  // (shared to exclusive and back).
  virtual bool tryLock(LockKind kind, LockRange range) = 0;
  // Drops this object's locks on the range; parts of a larger lock outside it stay.
  virtual void unlock(LockRange range) = 0;
  // Whether a lock held elsewhere would keep this object from taking one of this kind on
  // the range now. Takes nothing.
  virtual bool heldElsewhere(LockKind kind, LockRange range) = 0;

  // As tryLock, trying again and again until the lock is granted or the wait has passed
  // (a wait of 0 tries once). False when it was not granted in time.
  bool lock(LockKind kind, LockRange range, std::chrono::milliseconds wait);
};

}  // namespace kl
