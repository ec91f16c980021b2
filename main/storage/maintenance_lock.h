#pragma once
// The lock that keeps the maintenance work of the programs sharing a data directory apart.
// A pack holds it from before it moves the data file aside until it is complete, start-up
// recovery while it looks for interrupted work, and the designer while it reformats: so
// one program's recovery never takes another's pack or reformat, still running, for an
// interrupted one, and two recoveries never finish the same work at once.
//
// It is the exclusive lock of the file KL.MNT, which the operating system drops when its
// holder ends, however it ends, so a crashed pack leaves its work to the next recovery.
// The file is only locked, never written, and stays in the directory.
#include <memory>

#include "platform/file_lock.h"
#include "platform/file_system.h"

namespace kl {

inline constexpr const char* kMaintenanceLockFile = "KL.MNT";

class MaintenanceLock {
 public:
  explicit MaintenanceLock(FileSystem& files) : files_(files) {}
  MaintenanceLock(const MaintenanceLock&) = delete;
  MaintenanceLock& operator=(const MaintenanceLock&) = delete;

  // Takes the lock, or counts one more take when this object holds it already; false when
  // another program (or another lock object) holds it.
  bool take();
  // Gives back one take; the last lets the lock go.
  void release();

 private:
  FileSystem& files_;
  std::unique_ptr<FileLock> lock_;
  int takes_ = 0;
};

// Holds the lock, once taken, until it goes out of scope.
class MaintenanceHold {
 public:
  explicit MaintenanceHold(MaintenanceLock& lock) : lock_(lock) {}
  ~MaintenanceHold() {
    if (held_) lock_.release();
  }
  MaintenanceHold(const MaintenanceHold&) = delete;
  MaintenanceHold& operator=(const MaintenanceHold&) = delete;

  bool take() { return held_ || (held_ = lock_.take()); }
  void release() {
    if (held_) lock_.release();
    held_ = false;
  }

 private:
  MaintenanceLock& lock_;
  bool held_ = false;
};

}  // namespace kl
