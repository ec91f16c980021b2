#include "tools/kldesign/installer.h"

#include "platform/run_time_error.h"

namespace kl::design {

Installer::Installer(FileSystem& files, std::string target, std::string staging, std::string aside)
    : files_(files), target_(std::move(target)), staging_(std::move(staging)), aside_(std::move(aside)) {}

void Installer::install(const std::string& name) {
  Step step{name};
  if (files_.exists(in(target_, name))) {
    files_.rename(in(target_, name), in(aside_, name));
    step.setAside = true;
  }
  steps_.push_back(step);
  files_.rename(in(staging_, name), in(target_, name));
  steps_.back().installed = true;
}

void Installer::removeFromTarget(const std::string& name) {
  if (!files_.exists(in(target_, name))) return;
  files_.rename(in(target_, name), in(aside_, name));
  steps_.push_back({name, false, true});
}

void Installer::rollback() {
  for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) {
    try {
      if (it->installed) files_.rename(in(target_, it->name), in(staging_, it->name));
      if (it->setAside) files_.rename(in(aside_, it->name), in(target_, it->name));
    } catch (const RunTimeError&) {
      // Keep putting back what can be put back.
    }
  }
  steps_.clear();
}

void removeFolder(FileSystem& files, const std::string& folder) {
  std::optional<DirectoryEntry> e = files.stat(folder);
  if (!e || !e->isDirectory) return;
  for (const DirectoryEntry& f : files.find(folder + "\\*")) {
    if (f.isDirectory) removeFolder(files, folder + "\\" + f.name);
    else files.remove(folder + "\\" + f.name);
  }
  files.removeDirectory(folder);
}

}  // namespace kl::design
