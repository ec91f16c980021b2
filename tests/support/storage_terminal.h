#pragma once
// One terminal's storage on a data directory, as a program of its own has it: tests of what
// several terminals see of each other's changes make one per terminal.
#include <string>

#include "main/storage/form_storage.h"
#include "platform/posix_file_system.h"
#include "tests/support/storage_report_log.h"

namespace kl::testing {

struct StorageTerminal {
  explicit StorageTerminal(const std::string& dir) : files(dir, {}), storage(files, report) {}
  PosixFileSystem files;
  StorageReportLog report;
  FormStorage storage;
};

}  // namespace kl::testing
