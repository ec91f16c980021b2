/*
 * Finds every point where an operation can be stopped by running it until a fault no longer
 * reaches it. Each run prepares the files, wraps the disk in a new failing file system whose count
 * starts afresh, and hands the bare disk to the check.
 */
#include "tests/faults/fault_loop.h"

#include <gtest/gtest.h>

#include "platform/run_time_error.h"
#include "tests/support/fault_file_system.h"

namespace kl::testing {

void PrintTo(FaultKind kind, std::ostream* os) { *os << (kind == FaultKind::DiskFull ? "DiskFull" : "Crash"); }

std::string FaultRun::describe() const {
  std::string what = kind == FaultKind::DiskFull ? "disk full at change " : "crash before change ";
  return what + std::to_string(change) + (completed ? " (after the operation)" : "");
}

std::map<std::string, std::string> directoryFiles(FileSystem& disk) {
  std::map<std::string, std::string> files;
  for (const DirectoryEntry& e : disk.find("*")) files[e.name] = disk.readWholeFile(e.name);
  return files;
}

// Removing first also clears files that the operation added, which writing the old ones back would
// leave.
void restoreDirectoryFiles(FileSystem& disk, const std::map<std::string, std::string>& files) {
  for (const DirectoryEntry& e : disk.find("*")) disk.remove(e.name);
  for (const auto& [name, bytes] : files) disk.writeWholeFile(name, bytes);
}

// An operation of four changes is stopped in runs 1 to 4 and gets through in run 5, so the result
// is 4. Callers can compare this with a minimum to be sure that faults really struck.
int runFaultLoop(FileSystem& disk, FaultKind kind, const FaultLoop& loop, int64_t limit) {
  int stopped = 0;
  for (int64_t change = 1; change <= limit; ++change) {
    loop.prepare();
    FaultFileSystem files(disk);
    if (kind == FaultKind::DiskFull)
      files.failChange(change);
    else
      files.crashAfter(change - 1);
    bool returned = false;
    try {
      loop.operation(files);
      returned = true;
    } catch (const RunTimeError& e) {
      EXPECT_EQ(e.code(), 61) << "a failure other than the injected one at change " << change << ": " << e.what();
    } catch (const SimulatedCrash&) {
    }
    // An operation may let a fault pass (a leftover it cannot remove); it has got through
    // only when the fault came after its last change.
    bool fired = kind == FaultKind::DiskFull ? files.changes() >= change : files.crashed();
    // A run that returned although its fault fired still counts as stopped, and the loop goes on.
    bool completed = returned && !fired;
    // A fresh start sees only the disk.
    FaultRun run{kind, change, completed, returned};
    SCOPED_TRACE(run.describe());
    // The check comes before the return, so the run that got through is judged too.
    loop.check(run);
    if (completed) return stopped;
    ++stopped;
  }
  ADD_FAILURE() << "the operation did not get through in " << limit << " runs";
  return stopped;
}

}  // namespace kl::testing
