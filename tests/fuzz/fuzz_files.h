#pragma once
// Files for fuzz targets: a fresh in-memory-backed directory per run would be ideal, but
// the system reads through its FileSystem, so the targets write the input into a
// temporary directory that lives for the whole fuzzing process.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "main/storage/storage_report.h"
#include "platform/posix_file_system.h"

namespace kl::fuzz {

inline const std::string& scratchDirectory() {
  static const std::string dir = [] {
    std::string t = "/tmp/kl-fuzz-XXXXXX";
    if (!::mkdtemp(t.data())) ::abort();
    return t;
  }();
  static const bool removedAtExit = std::atexit([] {
                                      std::error_code ignored;
                                      std::filesystem::remove_all(scratchDirectory(), ignored);
                                    }) == 0;
  (void)removedAtExit;
  return dir;
}

inline PosixFileSystem& scratchFiles() {
  static PosixFileSystem fs(scratchDirectory(), {});
  return fs;
}

// An input that stands for several files: before each file but the last, its length as
// two bytes (little-endian, cut to what is left); the last file takes the rest.
inline std::vector<std::string_view> inputParts(std::string_view bytes, size_t count) {
  std::vector<std::string_view> parts;
  for (size_t i = 0; i + 1 < count; ++i) {
    size_t length = 0;
    if (bytes.size() >= 2) {
      length = static_cast<unsigned char>(bytes[0]) | static_cast<size_t>(static_cast<unsigned char>(bytes[1])) << 8;
      bytes.remove_prefix(2);
    } else {
      bytes = {};
    }
    length = std::min(length, bytes.size());
    parts.push_back(bytes.substr(0, length));
    bytes.remove_prefix(length);
  }
  parts.push_back(bytes);
  return parts;
}

// Where storage reports go while a target runs: nowhere, so that no report waits.
class QuietReport : public StorageReport {
 public:
  void inconsistentIndex(std::string_view) override {}
  void indexingRecord(std::string_view, int64_t, int64_t) override {}
  void rebuildingDirectories(std::string_view) override {}
  void listingTitle(std::string_view) override {}
  void packRefused(std::string_view) override {}
  void autoPackStops(std::string_view) override {}
  void reformatUnnamed() override {}
  void recoveryFailed(std::string_view) override {}
};

// A file of the sample system directory as the build made it (KL.MSG, KL.MEN, ...).
inline std::string sampleFile(std::string_view name) {
  static PosixFileSystem sample(KL_SAMPLE_DIR, {});
  return sample.readWholeFile(name);
}

}  // namespace kl::fuzz
