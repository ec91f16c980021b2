#pragma once
// Files for fuzz targets: a fresh in-memory-backed directory per run would be ideal, but
// the system reads through its FileSystem, so the targets write the input into a
// temporary directory that lives for the whole fuzzing process.
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "platform/posix_file_system.h"

namespace kl::fuzz {

inline const std::string& scratchDirectory() {
  static const std::string dir = [] {
    std::string t = "/tmp/kl-fuzz-XXXXXX";
    if (!::mkdtemp(t.data())) ::abort();
    return t;
  }();
  return dir;
}

inline PosixFileSystem& scratchFiles() {
  static PosixFileSystem fs(scratchDirectory(), {});
  return fs;
}

}  // namespace kl::fuzz
