#pragma once
// A file system that fails on purpose, for tests of everything that writes: the Nth
// write fails (disk full by default), the Nth read or the next read of a named file fails
// (device error), files can be made read-only, and a crash can be simulated: the
// operation that would change the disk after the Nth change throws SimulatedCrash and
// nothing more reaches the disk.
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "platform/file_system.h"

namespace kl::testing {

// Not a std::exception: no handler of the system may take a simulated crash for a
// run-time failure and carry on.
struct SimulatedCrash {
  int64_t change;  // the number of the change that did not happen
};

class FaultFileSystem : public FileSystem {
 public:
  explicit FaultFileSystem(FileSystem& disk) : disk_(disk) {}

  // The nth change (1-based) fails with the error; 0 switches it off.
  void failChange(int64_t n, int error = 61) { failChange_ = n, changeError_ = error; }
  void failRead(int64_t n, int error = 57) { failRead_ = n, readError_ = error; }
  // The next read of the named file fails with the error, once.
  void failNextReadOf(const std::string& name, int error = 57);
  // After n changes have reached the disk, the next change crashes the "process".
  void crashAfter(int64_t n) { crashAfter_ = n; }
  void makeReadOnly(const std::string& name, int error = 70);

  int64_t changes() const { return changes_; }
  int64_t reads() const { return reads_; }
  bool crashed() const { return crashed_; }

  std::unique_ptr<File> open(std::string_view name, OpenMode mode) override;
  std::optional<DirectoryEntry> stat(std::string_view name) override { return disk_.stat(name); }
  void remove(std::string_view name) override;
  void rename(std::string_view from, std::string_view to) override;
  std::vector<DirectoryEntry> find(std::string_view pattern) override { return disk_.find(pattern); }
  uint64_t freeSpace() override { return disk_.freeSpace(); }
  uint64_t driveFreeSpace(char letter) override { return disk_.driveFreeSpace(letter); }
  void makeDirectory(std::string_view name) override;
  void removeDirectory(std::string_view name) override;
  std::string currentDirectory() override { return disk_.currentDirectory(); }
  void changeDirectory(std::string_view name) override { disk_.changeDirectory(name); }
  std::optional<char> currentDrive() override { return disk_.currentDrive(); }
  std::string hostPath(std::string_view name) override { return disk_.hostPath(name); }
  std::unique_ptr<FileLock> openLock(std::string_view name) override { return disk_.openLock(name); }
  // Every change goes through the disk's files, which count it.
  std::optional<uint64_t> changeCount() const override { return disk_.changeCount(); }
  std::optional<FileState> fileState(std::string_view name) override { return disk_.fileState(name); }

  // Called before every change to the disk and every read; throw when a fault is due.
  void beforeChange(std::string_view what);
  void beforeRead(std::string_view what);

 private:
  bool isReadOnly(std::string_view name);

  FileSystem& disk_;
  int64_t changes_ = 0, reads_ = 0;
  int64_t failChange_ = 0, failRead_ = 0, crashAfter_ = -1;
  int changeError_ = 61, readError_ = 57;
  bool crashed_ = false;
  std::set<std::string> readOnly_;  // host paths
  std::string unreadable_;          // host path; empty when none
  int unreadableError_ = 57;
  int readOnlyError_ = 70;
};

}  // namespace kl::testing
