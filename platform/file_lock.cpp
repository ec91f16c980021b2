#include "platform/file_lock.h"

#include <algorithm>
#include <thread>

namespace kl {

bool FileLock::lock(LockKind kind, LockRange range, std::chrono::milliseconds wait) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + wait;
  // Locks are held for moments: look again soon, then less often.
  std::chrono::milliseconds pause{1};
  constexpr std::chrono::milliseconds kLongestPause{20};
  for (;;) {
    if (tryLock(kind, range)) return true;
    Clock::time_point now = Clock::now();
    if (now >= deadline) return false;
    std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
    pause = std::min(pause * 2, kLongestPause);
  }
}

}  // namespace kl
