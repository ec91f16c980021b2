#include "platform/large_pages.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace kl {

namespace {
size_t wholePages(size_t bytes) { return (bytes + kLargePageBytes - 1) / kLargePageBytes * kLargePageBytes; }
}  // namespace

char* takeLargePages(size_t bytes) {
  size_t size = wholePages(bytes);
  // One page more than asked for, so that a stretch starting on a page boundary fits; the
  // ends before and after it go back at once.
  size_t span = size + kLargePageBytes;
  void* got = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (got == MAP_FAILED) throw std::bad_alloc();
  auto start = reinterpret_cast<uintptr_t>(got);
  uintptr_t aligned = (start + kLargePageBytes - 1) / kLargePageBytes * kLargePageBytes;
  size_t before = aligned - start, after = span - before - size;
  if (before > 0) ::munmap(got, before);
  if (after > 0) ::munmap(reinterpret_cast<char*>(aligned + size), after);
  char* memory = reinterpret_cast<char*>(aligned);
  ::madvise(memory, size, MADV_HUGEPAGE);  // a hint: refused, the memory is still good
  return memory;
}

void giveLargePages(char* memory, size_t bytes) {
  if (memory) ::munmap(memory, wholePages(bytes));
}

}  // namespace kl
