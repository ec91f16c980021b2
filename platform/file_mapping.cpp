#include "platform/file_mapping.h"

#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/run_time_error.h"

namespace kl {

namespace {

constexpr int kUsesBeforeMapping = 8;
constexpr size_t kLargestMappedRead = 4096;  // larger reads are as cheap through a call
constexpr uint64_t kRoomToGrow = 1 << 20;    // mapped past the end, for the file to grow into

// A page that the file no longer holds, or that its disk cannot deliver, stops a copy
// with SIGBUS. The copy in progress is the only one that touches a mapping; the handler
// sends it back to where it started, and it reports the failure. The handler and the
// copy in progress are the process's own state: signals have no other way.
thread_local sigjmp_buf* volatile copyInProgress = nullptr;
struct sigaction previousHandler;

void onBusError(int signal, siginfo_t* info, void* context) {
  if (copyInProgress) siglongjmp(*copyInProgress, 1);
  // Not a copy of ours: what would have happened without this handler.
  sigaction(SIGBUS, &previousHandler, nullptr);
  if (previousHandler.sa_flags & SA_SIGINFO) {
    if (previousHandler.sa_sigaction) previousHandler.sa_sigaction(signal, info, context);
  } else if (previousHandler.sa_handler != SIG_DFL && previousHandler.sa_handler != SIG_IGN) {
    previousHandler.sa_handler(signal);
  }
  raise(signal);
}

void installHandler() {
  static const bool installed = [] {
    struct sigaction action {};
    action.sa_sigaction = onBusError;
    action.sa_flags = SA_SIGINFO | SA_NODEFER;  // a jump out leaves the signal unblocked
    sigemptyset(&action.sa_mask);
    return sigaction(SIGBUS, &action, &previousHandler) == 0;
  }();
  (void)installed;
}

bool guardedCopy(char* to, const char* from, size_t n) {
  sigjmp_buf start;
  if (sigsetjmp(start, 0)) {
    copyInProgress = nullptr;
    return false;
  }
  // The fences keep the compiler from moving the copy out from between the two stores.
  copyInProgress = &start;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  std::memcpy(to, from, n);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  copyInProgress = nullptr;
  return true;
}

size_t pageRounded(uint64_t bytes) {
  uint64_t page = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
  return static_cast<size_t>((bytes + page - 1) / page * page);
}

}  // namespace

FileMapping::~FileMapping() { unmap(); }

void FileMapping::unmap() {
  if (base_) munmap(base_, length_);
  base_ = nullptr;
  length_ = 0;
}

bool FileMapping::covers(uint64_t pos, size_t n) {
  if (failed_) return false;
  if (!base_) {
    if (++uses_ < kUsesBeforeMapping) return false;
    uses_ = 0;
    struct stat st;
    if (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
      failed_ = true;
      return false;
    }
    known_ = static_cast<uint64_t>(st.st_size);
    if (known_ == 0) return false;  // tried again after further uses
    size_t length = pageRounded(known_ + std::max(known_, kRoomToGrow));
    void* at = mmap(nullptr, length, PROT_READ | (writable_ ? PROT_WRITE : 0), MAP_SHARED, fd_, 0);
    if (at == MAP_FAILED) {
      failed_ = true;
      return false;
    }
    installHandler();
    base_ = static_cast<char*>(at);
    length_ = length;
  }
  if (pos > known_ || n > known_ - pos) return false;
  if (pos + n > length_) {
    size_t length = pageRounded(known_ + std::max(known_, kRoomToGrow));
    void* at = mremap(base_, length_, length, MREMAP_MAYMOVE);
    if (at == MAP_FAILED) {
      unmap();
      failed_ = true;
      return false;
    }
    base_ = static_cast<char*>(at);
    length_ = length;
  }
  return true;
}

bool FileMapping::read(uint64_t pos, char* out, size_t n) {
  if (n > kLargestMappedRead || !covers(pos, n)) return false;
  if (guardedCopy(out, base_ + pos, n)) return true;
  unmap();
  failed_ = true;
  throw RunTimeError(kDeviceIoError, path_ + ": the file cannot be read where it was");
}

bool FileMapping::write(uint64_t pos, const char* bytes, size_t n) {
  if (!writable_ || !covers(pos, n)) return false;
  if (guardedCopy(base_ + pos, bytes, n)) return true;
  unmap();
  failed_ = true;
  throw RunTimeError(kDeviceIoError, path_ + ": the file cannot be written where it was");
}

}  // namespace kl
