#pragma once
// A file system that passes everything to another one but fails one chosen write, the
// way a full disk or a crash would, so tests can check what an interrupted operation
// leaves behind.
#include <memory>

#include "platform/file_system.h"

namespace kl::testing {

class FailingFileSystem : public FileSystem {
 public:
  explicit FailingFileSystem(FileSystem& inner) : inner_(inner) {}

  // Write number n (1-based, counted over all files) and every later one fail with
  // run-time error 61; 0 means no write fails.
  void failFromWrite(int n) { failAt_ = n; }
  int writes() const { return writes_; }
  // Called by the files handed out.
  void countWrite();

  std::unique_ptr<File> open(std::string_view name, OpenMode mode) override;
  std::optional<DirectoryEntry> stat(std::string_view name) override { return inner_.stat(name); }
  void remove(std::string_view name) override;
  void rename(std::string_view from, std::string_view to) override;
  std::vector<DirectoryEntry> find(std::string_view pattern) override { return inner_.find(pattern); }
  uint64_t freeSpace() override { return inner_.freeSpace(); }
  void makeDirectory(std::string_view name) override { inner_.makeDirectory(name); }
  void removeDirectory(std::string_view name) override { inner_.removeDirectory(name); }
  std::string currentDirectory() override { return inner_.currentDirectory(); }
  void changeDirectory(std::string_view name) override { inner_.changeDirectory(name); }
  std::optional<char> currentDrive() override { return inner_.currentDrive(); }
  std::string hostPath(std::string_view name) override { return inner_.hostPath(name); }

 private:
  bool failed() const { return failAt_ > 0 && writes_ >= failAt_; }
  FileSystem& inner_;
  int failAt_ = 0;
  int writes_ = 0;
};

}  // namespace kl::testing
