/*
 * Counts this program's holds on each range and turns to the file lock only when a new or returned
 * hold alters what must be locked. The change counter is reached through a second handle on the
 * same file, opened at the first look. Callers hold the Change range around changedElsewhere and
 * countChange, and close succeeds only after each take has been matched by a drop.
 */
#include "main/storage/form_lock_file.h"

#include "platform/bytes.h"

namespace kl {

namespace {

constexpr size_t kCounterBytes = 8;

uint64_t counterOf(const std::string& bytes) {
  uint64_t value = 0;
  // Lowest byte first; bytes missing from a short or empty file count as zero.
  for (size_t i = 0; i < kCounterBytes && i < bytes.size(); ++i)
    value |= uint64_t(static_cast<unsigned char>(bytes[i])) << (8 * i);
  return value;
}

std::string counterBytes(uint64_t value) {
  std::string bytes(kCounterBytes, '\0');
  for (size_t i = 0; i < kCounterBytes; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}

}  // namespace

FormLockFile::FormLockFile(FileSystem& files, std::string lockFileName)
    : files_(files), name_(std::move(lockFileName)) {}

bool FormLockFile::take(FormRange range, LockKind kind, std::chrono::milliseconds wait) {
  Holds& h = holds_[index(range)];
  bool exclusiveNow = h.exclusive > 0;
  // A shared request under an exclusive hold needs nothing new, while an exclusive one over shared
  // holds must raise the lock.
  bool needed = h.total() == 0 || (kind == LockKind::Exclusive && !exclusiveNow);
  if (needed && !lock_) lock_ = files_.openLock(name_);
  // Leaving before the count rises keeps the counts equal to what is really locked.
  if (needed && !lock_->lock(kind, rangeOf(range), wait)) return false;
  (kind == LockKind::Exclusive ? h.exclusive : h.shared) += 1;
  return true;
}

void FormLockFile::drop(FormRange range, LockKind kind) {
  Holds& h = holds_[index(range)];
  int& count = kind == LockKind::Exclusive ? h.exclusive : h.shared;
  if (count == 0) return;
  --count;
  if (h.total() == 0) {
    lock_->unlock(rangeOf(range));
  } else if (kind == LockKind::Exclusive && h.exclusive == 0) {
    // Lowering a lock of one's own never conflicts with anyone.
    lock_->tryLock(LockKind::Shared, rangeOf(range));
  }
}

uint64_t FormLockFile::readCounter() {
  if (!counterFile_) counterFile_ = files_.open(name_, OpenMode::ReadWrite);
  return counterOf(counterFile_->readAt(0, kCounterBytes));
}

bool FormLockFile::changedElsewhere() {
  uint64_t now = readCounter();
  bool changed = !seen_ || *seen_ != now;
  seen_ = now;
  return changed;
}

void FormLockFile::countChange() {
  uint64_t next = readCounter() + 1;
  counterFile_->writeAt(0, counterBytes(next));
  // Remembering its own value keeps the next changedElsewhere from reporting this change as
  // another program's.
  seen_ = next;
}

bool FormLockFile::close() {
  for (const Holds& h : holds_)
    if (h.total() > 0) return false;
  counterFile_.reset();
  lock_.reset();
  seen_.reset();
  return true;
}

}  // namespace kl
