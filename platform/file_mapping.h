#pragma once
// A file's bytes mapped into memory, for the small reads and the writes in place that a
// database makes by the thousand: each becomes a copy instead of a system call. The
// mapping is a view of the same page cache that read and write calls use, so another
// process sees each byte as soon as it is copied, and a process that dies loses nothing
// it copied: for everyone else the file is exactly what write calls would have made it.
//
// A file is mapped only once it has been used a few times (a file read once is not worth
// it), and only bytes the file is known to hold go through the mapping: what its size was
// when last asked, and what this process has written past that since. Writes that make
// the file longer, large reads, and everything when mapping fails, go through read and
// write calls. Should the file shrink under the mapping all the same (another program
// truncating it) or its disk fail, the access raises a device error instead of killing
// the process.
#include <cstddef>
#include <cstdint>
#include <string>

namespace kl {

class FileMapping {
 public:
  FileMapping(int fd, bool writable, std::string path) : fd_(fd), writable_(writable), path_(std::move(path)) {}
  ~FileMapping();
  FileMapping(const FileMapping&) = delete;
  FileMapping& operator=(const FileMapping&) = delete;

  // Copies through the mapping; false when the caller must use a system call instead.
  bool read(uint64_t pos, char* out, size_t n);
  bool write(uint64_t pos, const char* bytes, size_t n);

  // What the caller learnt of the file's size through its descriptor: it wrote up to end,
  // or asked and heard size.
  void wroteUpTo(uint64_t end) {
    if (end > known_) known_ = end;
  }
  void sizeIs(uint64_t size) { known_ = size; }

 private:
  bool covers(uint64_t pos, size_t n);
  void unmap();

  int fd_;
  bool writable_;
  std::string path_;
  char* base_ = nullptr;
  size_t length_ = 0;   // of the mapping, which may reach past the end of the file
  uint64_t known_ = 0;  // bytes the file is known to hold
  bool sizeKnown_ = false;
  int uses_ = 0;
  bool failed_ = false;  // mapping is not to be tried again
};

}  // namespace kl
