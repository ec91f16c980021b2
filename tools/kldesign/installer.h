#pragma once
// Moves the files of a finished build into the target directory so that a failure on the
// way leaves the target as it was: every file it replaces or removes is first moved aside
// into a folder of its own, and rollback() puts everything back.
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace kl::design {

class Installer {
 public:
  // target: the data directory; staging: the folder holding the new files; aside: an
  // empty folder for the files that are replaced or removed.
  Installer(FileSystem& files, std::string target, std::string staging, std::string aside);

  void install(const std::string& name);           // staging\name becomes target\name
  void removeFromTarget(const std::string& name);  // when it exists
  void rollback();                                 // undoes every step done, last first

 private:
  struct Step {
    std::string name;
    bool installed = false;  // a new file was moved in
    bool setAside = false;   // the old file was moved aside
  };
  std::string in(const std::string& folder, const std::string& name) const { return folder + "\\" + name; }

  FileSystem& files_;
  std::string target_, staging_, aside_;
  std::vector<Step> steps_;
};

// Removes a folder and the files in it, when it exists.
void removeFolder(FileSystem& files, const std::string& folder);

}  // namespace kl::design
