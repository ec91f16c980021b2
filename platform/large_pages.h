#pragma once
// Memory in pieces of whole 2 MB pages, each piece starting on such a page, that the system
// is asked to back with large pages. A program that walks a few hundred megabytes of its
// own memory in no particular order then finds most addresses in the processor's address
// cache; with small pages nearly every new place costs a walk of the page tables, which on
// a virtual machine is dearer still. Without large pages it is ordinary memory.
#include <cstddef>

namespace kl {

constexpr size_t kLargePageBytes = 2 * 1024 * 1024;

// bytes, rounded up to whole large pages; zero-filled. Throws std::bad_alloc.
char* takeLargePages(size_t bytes);
// Gives back what takeLargePages(bytes) returned.
void giveLargePages(char* memory, size_t bytes);

}  // namespace kl
