/*
 * Counts nested takes of one exclusive file lock: the first take locks the file, the last release
 * lets it go.
 */
#include "main/storage/maintenance_lock.h"

namespace kl {

bool MaintenanceLock::take() {
  if (takes_ > 0) {
    ++takes_;
    return true;
  }
  std::unique_ptr<FileLock> lock = files_.openLock(kMaintenanceLockFile);
  // A refused lock is dropped with lock_ and takes_ unchanged, so take() can be tried again.
  if (!lock->tryLock(LockKind::Exclusive, kWholeFile)) return false;
  lock_ = std::move(lock);
  takes_ = 1;
  return true;
}

void MaintenanceLock::release() {
  if (takes_ > 0 && --takes_ == 0) lock_.reset();
}

}  // namespace kl
