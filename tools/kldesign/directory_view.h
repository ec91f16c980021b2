#pragma once
// A folder of another file system seen as a data directory of its own: every relative
// name is looked up inside the folder. The build writes through one of these into its
// temporary folder, so the storage code it calls sees an ordinary data directory, while
// every change still passes through the one file system it was given.
#include <string>

#include "platform/file_system.h"

namespace kl::design {

class DirectoryView : public FileSystem {
 public:
  DirectoryView(FileSystem& base, std::string folder) : base_(base), prefix_(std::move(folder) + "\\") {}

  std::unique_ptr<File> open(std::string_view name, OpenMode mode) override { return base_.open(inside(name), mode); }
  std::optional<DirectoryEntry> stat(std::string_view name) override { return base_.stat(inside(name)); }
  void remove(std::string_view name) override { base_.remove(inside(name)); }
  void rename(std::string_view from, std::string_view to) override { base_.rename(inside(from), inside(to)); }
  std::vector<DirectoryEntry> find(std::string_view pattern) override { return base_.find(inside(pattern)); }
  uint64_t freeSpace() override { return base_.freeSpace(); }
  void makeDirectory(std::string_view name) override { base_.makeDirectory(inside(name)); }
  void removeDirectory(std::string_view name) override { base_.removeDirectory(inside(name)); }
  std::string currentDirectory() override { return base_.hostPath(prefix_); }
  void changeDirectory(std::string_view) override {}
  std::optional<char> currentDrive() override { return std::nullopt; }
  std::string hostPath(std::string_view name) override { return base_.hostPath(inside(name)); }
  std::unique_ptr<FileLock> openLock(std::string_view name) override { return base_.openLock(inside(name)); }

  const std::string& prefix() const { return prefix_; }

 private:
  std::string inside(std::string_view name) const {
    bool absolute = !name.empty() && (name[0] == '\\' || name[0] == '/' || (name.size() > 1 && name[1] == ':'));
    return absolute ? std::string(name) : prefix_ + std::string(name);
  }

  FileSystem& base_;
  std::string prefix_;
};

}  // namespace kl::design
