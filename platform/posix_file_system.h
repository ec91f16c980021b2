#pragma once
// The file system of the machine: DOS names resolved in a data directory.
#include <map>

#include "platform/file_system.h"

namespace kl {

// Folders standing for drive letters, read from KL_DRIVE_A .. KL_DRIVE_Z.
using DriveMap = std::map<char, std::string>;
DriveMap driveMapFromEnvironment();

class PosixFileSystem : public FileSystem {
 public:
  // directory: the data directory (default: the process's current directory).
  explicit PosixFileSystem(std::string directory = "", DriveMap drives = driveMapFromEnvironment());

  std::unique_ptr<File> open(std::string_view name, OpenMode mode) override;
  std::optional<DirectoryEntry> stat(std::string_view name) override;
  void remove(std::string_view name) override;
  void rename(std::string_view from, std::string_view to) override;
  std::vector<DirectoryEntry> find(std::string_view pattern) override;
  uint64_t freeSpace() override;
  void makeDirectory(std::string_view name) override;
  void removeDirectory(std::string_view name) override;
  std::string currentDirectory() override { return directory_; }
  void changeDirectory(std::string_view name) override;
  std::optional<char> currentDrive() override;
  std::string hostPath(std::string_view name) override;
  std::unique_ptr<FileLock> openLock(std::string_view name) override;

 private:
  std::string directory_;
  DriveMap drives_;
};

// Resolves a DOS name to a Linux path: '\' becomes '/', a drive letter becomes its
// folder, and every part of the path is matched without regard to letter case against
// what exists; a part that does not exist yet is taken in upper case.
std::string resolveDosName(std::string_view name, const std::string& directory, const DriveMap& drives);

}  // namespace kl
