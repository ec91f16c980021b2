#pragma once
// The file system of the machine: DOS names resolved in a data directory.
#include <map>
#include <memory>

#include "platform/file_system.h"

namespace kl {

// Folders standing for drive letters, read from KL_DRIVE_A .. KL_DRIVE_Z.
using DriveMap = std::map<char, std::string>;
DriveMap driveMapFromEnvironment();
// The volume sizes in bytes that KL_DRIVE_A_SIZE .. KL_DRIVE_Z_SIZE give drive folders.
using DriveSizes = std::map<char, uint64_t>;
DriveSizes driveSizesFromEnvironment();

class PosixFileSystem : public FileSystem {
 public:
  // directory: the data directory (default: the process's current directory).
  explicit PosixFileSystem(std::string directory = "", DriveMap drives = driveMapFromEnvironment(),
                           DriveSizes sizes = driveSizesFromEnvironment());

  std::unique_ptr<File> open(std::string_view name, OpenMode mode) override;
  std::optional<DirectoryEntry> stat(std::string_view name) override;
  void remove(std::string_view name) override;
  void rename(std::string_view from, std::string_view to) override;
  std::vector<DirectoryEntry> find(std::string_view pattern) override;
  uint64_t freeSpace() override;
  // A drive with a volume size: that size less what its folder holds already; otherwise
  // the free space of the folder's file system.
  uint64_t driveFreeSpace(char letter) override;
  void makeDirectory(std::string_view name) override;
  void removeDirectory(std::string_view name) override;
  std::string currentDirectory() override { return directory_; }
  void changeDirectory(std::string_view name) override;
  std::optional<char> currentDrive() override;
  std::string hostPath(std::string_view name) override;
  std::unique_ptr<FileLock> openLock(std::string_view name) override;
  std::optional<uint64_t> changeCount() const override { return *changes_; }
  std::optional<FileState> fileState(std::string_view name) override;

 private:
  std::string directory_;
  DriveMap drives_;
  DriveSizes sizes_;
  // Shared with the open files, whose writes count; a file may outlive its file system.
  std::shared_ptr<uint64_t> changes_ = std::make_shared<uint64_t>(0);
};

// Resolves a DOS name to a Linux path: '\' becomes '/', a drive letter becomes its
// folder, and every part of the path is matched without regard to letter case against
// what exists; a part that does not exist yet is taken in upper case.
std::string resolveDosName(std::string_view name, const std::string& directory, const DriveMap& drives);

}  // namespace kl
