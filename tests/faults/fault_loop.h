#pragma once
// Runs an operation that writes again and again over a file system that fails on
// purpose, the failure point one change further each run, until the operation gets
// through (the way SQLite's fault tests work). Every run starts from the same files;
// after each one the test judges what the disk holds.
#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "platform/file_system.h"

namespace kl::testing {

enum class FaultKind {
  DiskFull,  // the nth change fails with a run-time error 61 and the program goes on
  Crash,     // the process dies before the nth change: nothing after it reaches the disk
};
void PrintTo(FaultKind kind, std::ostream* os);

struct FaultRun {
  FaultKind kind;
  int64_t change;  // the change that failed, or the first that never happened (1-based)
  bool completed;  // the operation got through: the fault came after its last change
  bool returned;   // the operation returned (a fault it let pass, or none)
  std::string describe() const;
};

struct FaultLoop {
  std::function<void()> prepare;               // the files as before the operation
  std::function<void(FileSystem&)> operation;  // over the failing file system
  std::function<void(const FaultRun&)> check;  // after every run, over the real disk
};

// Every file of the data directory with its bytes, and the directory made to hold exactly
// those again: the files as they were before the operation.
std::map<std::string, std::string> directoryFiles(FileSystem& disk);
void restoreDirectoryFiles(FileSystem& disk, const std::map<std::string, std::string>& files);

// Returns the number of runs in which the fault stopped the operation. At most limit
// runs are made; an operation that has not got through by then fails the test.
int runFaultLoop(FileSystem& disk, FaultKind kind, const FaultLoop& loop, int64_t limit = 500);

// A suite runs every case of a table under both kinds of fault:
// INSTANTIATE_TEST_SUITE_P(Cases, Suite, everyFault(kCases), FaultCaseName()).
template <typename Case, size_t N>
auto everyFault(const Case (&cases)[N]) {
  return ::testing::Combine(::testing::ValuesIn(cases), ::testing::Values(FaultKind::DiskFull, FaultKind::Crash));
}
// "<case name>_DiskFull", "<case name>_Crash".
struct FaultCaseName {
  template <typename Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
    return std::string(std::get<0>(info.param).name) +
           (std::get<1>(info.param) == FaultKind::DiskFull ? "_DiskFull" : "_Crash");
  }
};

}  // namespace kl::testing
