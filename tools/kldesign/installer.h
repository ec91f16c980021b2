#pragma once
// Moves the files of a finished build into the target directory so that a failure on the
// way, or a process that dies there, leaves the target as it was. Before anything moves,
// the plan of every move is written into the folder aside (complete once it has its own
// name); every file the build replaces or removes is moved aside before its place is
// taken. putBack() undoes the moves the plan names, whether this run made them or a run
// that died: the next build starts with it.
#include <functional>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace kl::design {

class Installer {
 public:
  // target: the data directory; staging: the folder holding the new files; aside: a
  // folder for the files that are replaced or removed.
  Installer(FileSystem& files, std::string target, std::string staging, std::string aside);

  // installs: staged names that become files of the target; removals: names of the
  // target that go; last: work that ends the install while the way back is still open
  // (it puts back what it did itself when it fails). On a failure everything is put back
  // before it is passed on; once it returns, the plan is gone and the files aside are the
  // caller's to remove.
  void install(const std::vector<std::string>& installs, const std::vector<std::string>& removals,
               const std::function<void()>& last = {});
  // Undoes the moves of a complete plan; nothing without one.
  void putBack();
  bool hasPlan() { return files_.exists(planFile()); }

 private:
  std::string in(const std::string& folder, const std::string& name) const { return folder + "\\" + name; }
  std::string planFile() const;
  void writePlan(const std::vector<std::string>& installs, const std::vector<std::string>& removals);

  FileSystem& files_;
  std::string target_, staging_, aside_;
};

// Removes a folder and the files in it, when it exists.
void removeFolder(FileSystem& files, const std::string& folder);

}  // namespace kl::design
