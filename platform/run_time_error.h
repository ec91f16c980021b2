#pragma once
// The classic run-time error numbers that every file and device operation reports.
#include <stdexcept>
#include <string>

namespace kl {

enum ErrorCode : int {
  kOutOfMemory = 7,
  kOutOfStringSpace = 14,
  kDeviceFault = 25,
  kOutOfPaper = 27,
  kInternalError = 51,
  kFileNotFound = 53,
  kFileAlreadyOpen = 55,
  kDeviceIoError = 57,
  kFileAlreadyExists = 58,
  kDiskFull = 61,
  kBadFileName = 64,
  kTooManyFiles = 67,
  kDeviceUnavailable = 68,
  kPermissionDenied = 70,
  kDiskNotReady = 71,
  kDiskMediaError = 72,
  kPathFileAccessError = 75,
  kPathNotFound = 76,
};

class RunTimeError : public std::runtime_error {
 public:
  RunTimeError(int code, const std::string& detail)
      : std::runtime_error("run-time error " + std::to_string(code) + ": " + detail), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

// Maps an errno value to the run-time error number a user of the system would see.
int errorCodeFromErrno(int err, bool pathMissing = false);

}  // namespace kl
