/*
 * Reads the available memory from /proc/meminfo and caps it at fixed sizes, and swaps the running
 * program for another with execv.
 */
#include "platform/machine.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/run_time_error.h"

namespace kl {

namespace {
int64_t availableBytes() {
  FILE* f = std::fopen("/proc/meminfo", "r");
  if (!f) return -1;
  char line[256];
  int64_t kb = -1;
  while (std::fgets(line, sizeof line, f)) {
    long long v;
    if (std::sscanf(line, "MemAvailable: %lld kB", &v) == 1) kb = v;
  }
  std::fclose(f);
  return kb < 0 ? -1 : kb * 1024;
}
}  // namespace

MachineMemory queryMachineMemory() {
  constexpr int64_t kBaseBytes = 600'000;   // shows as 645K free
  constexpr int64_t kExpandedPages = 2048;  // 32 MB
  int64_t avail = availableBytes();
  MachineMemory m;
  m.freeBaseBytes = avail < 0 || avail > kBaseBytes ? kBaseBytes : avail;
  m.expandedPresent = true;
  // With 8 MB available this gives 8388608 / 16384 = 512 pages; an unreadable amount (-1) counts
  // as the full 2048.
  int64_t pages = avail < 0 ? kExpandedPages : avail / (16 * 1024);
  m.expandedFreePages = static_cast<int32_t>(pages > kExpandedPages ? kExpandedPages : pages);
  return m;
}

void replaceProgram(const std::string& path, const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  // execv wants pointers to writable characters, so they point into this copy, which must stay
  // unchanged until the call.
  std::vector<std::string> copy = arguments;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  ::execv(path.c_str(), argv.data());
  // Reached only when execv failed, since on success it does not return.
  throw RunTimeError(errorCodeFromErrno(errno), "cannot start " + path + ": " + std::strerror(errno));
}

}  // namespace kl
