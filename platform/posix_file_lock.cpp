#include "platform/posix_file_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/run_time_error.h"

namespace kl {

namespace {

[[noreturn]] void fail(int err, const std::string& path) {
  throw RunTimeError(errorCodeFromErrno(err), path + ": " + std::strerror(err));
}

struct flock describeLock(short type, LockRange range) {
  struct flock request;
  std::memset(&request, 0, sizeof request);  // l_pid must be 0 for description locks
  request.l_type = type;
  request.l_whence = SEEK_SET;
  // Ranges beyond what the kernel counts in are cut at its largest offset.
  constexpr uint64_t kLargest = static_cast<uint64_t>(LLONG_MAX);
  request.l_start = static_cast<off_t>(std::min(range.start, kLargest));
  request.l_len = static_cast<off_t>(std::min(range.length, kLargest - static_cast<uint64_t>(request.l_start)));
  return request;
}

short lockType(LockKind kind) { return kind == LockKind::Shared ? F_RDLCK : F_WRLCK; }

class PosixFileLock : public FileLock {
 public:
  PosixFileLock(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~PosixFileLock() override { ::close(fd_); }
  PosixFileLock(const PosixFileLock&) = delete;
  PosixFileLock& operator=(const PosixFileLock&) = delete;

  bool tryLock(LockKind kind, LockRange range) override {
    struct flock request = describeLock(lockType(kind), range);
    if (control(F_OFD_SETLK, request) == 0) return true;
    if (errno == EAGAIN || errno == EACCES) return false;
    if (errno == EBADF) throw RunTimeError(kPermissionDenied, path_ + ": may only be read, so not locked exclusively");
    fail(errno, path_);
  }

  void unlock(LockRange range) override {
    struct flock request = describeLock(F_UNLCK, range);
    if (control(F_OFD_SETLK, request) != 0) fail(errno, path_);
  }

  bool heldElsewhere(LockKind kind, LockRange range) override {
    struct flock request = describeLock(lockType(kind), range);
    if (control(F_OFD_GETLK, request) != 0) fail(errno, path_);
    return request.l_type != F_UNLCK;
  }

 private:
  // A signal that arrives meanwhile is no reason to give up.
  int control(int command, struct flock& request) {
    int result;
    do result = ::fcntl(fd_, command, &request);
    while (result != 0 && errno == EINTR);
    return result;
  }

  int fd_;
  std::string path_;
};

}  // namespace

std::unique_ptr<FileLock> openPosixFileLock(const std::string& path) {
  // Never handed to programs the system starts: a lock must not outlive this program in
  // a command it ran, nor survive a reset's replacement of the program.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  // A file that may only be read still shows the locks on it and takes shared ones.
  if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) fail(errno, path);
  return std::make_unique<PosixFileLock>(fd, path);
}

}  // namespace kl
