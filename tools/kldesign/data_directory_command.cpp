/*
 * Opens a data directory for a command: it builds the file system, report and form storage in that
 * order, lends the storage to the work, and turns a run-time error from any of these steps into
 * the unreadable status.
 */
#include "tools/kldesign/data_directory_command.h"

#include <cstdio>
#include <filesystem>
#include <iostream>

#include "platform/posix_file_system.h"
#include "platform/run_time_error.h"
#include "tools/kldesign/standard_error_report.h"

namespace kl::design {

int onDataDirectory(const std::string& dir, const std::function<int(FormStorage& storage)>& work) {
  std::error_code error;
  // With an error code passed in, a failed lookup returns false instead of throwing, so a missing
  // path gets this message too.
  if (!std::filesystem::is_directory(dir, error)) {
    std::fprintf(stderr, "kldesign: %s: not a directory that can be read\n", dir.c_str());
    return kDirectoryUnreadable;
  }
  try {
    PosixFileSystem files(std::filesystem::absolute(dir).string());
    StandardErrorReport report(std::cerr);
    FormStorage storage(files, report);
    return work(storage);
  } catch (const RunTimeError& e) {
    std::fprintf(stderr, "kldesign: %s: %s\n", dir.c_str(), e.what());
    return kDirectoryUnreadable;
  }
}

}  // namespace kl::design
