#include "tools/kldesign/installer.h"

#include "platform/run_time_error.h"

namespace kl::design {

namespace {

// One line per move: "I1 NAME" a file that replaces one of the target, "I0 NAME" a new
// file, "R NAME" a file of the target that goes.
constexpr const char* kPlanName = "INSTALL\xFF.PLN";
constexpr const char* kPartialPlanName = "INSTALL\xFF.NEW";

}  // namespace

Installer::Installer(FileSystem& files, std::string target, std::string staging, std::string aside)
    : files_(files), target_(std::move(target)), staging_(std::move(staging)), aside_(std::move(aside)) {}

std::string Installer::planFile() const { return in(aside_, kPlanName); }

void Installer::writePlan(const std::vector<std::string>& installs, const std::vector<std::string>& removals) {
  std::string plan;
  for (const std::string& name : installs) plan += (files_.exists(in(target_, name)) ? "I1 " : "I0 ") + name + "\n";
  for (const std::string& name : removals)
    if (files_.exists(in(target_, name))) plan += "R " + name + "\n";
  files_.writeWholeFile(in(aside_, kPartialPlanName), plan);
  files_.rename(in(aside_, kPartialPlanName), planFile());
}

void Installer::install(const std::vector<std::string>& installs, const std::vector<std::string>& removals,
                        const std::function<void()>& last) {
  writePlan(installs, removals);
  try {
    for (const std::string& name : installs) {
      if (files_.exists(in(target_, name))) files_.rename(in(target_, name), in(aside_, name));
      files_.rename(in(staging_, name), in(target_, name));
    }
    for (const std::string& name : removals)
      if (files_.exists(in(target_, name))) files_.rename(in(target_, name), in(aside_, name));
    if (last) last();
    // Once the plan is gone the way back is too.
    files_.remove(planFile());
  } catch (const RunTimeError&) {
    putBack();
    throw;
  }
}

void Installer::putBack() {
  if (!hasPlan()) return;
  std::string plan = files_.readWholeFile(planFile());
  std::vector<std::string> lines;
  for (size_t at = 0, end; (end = plan.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(plan.substr(at, end - at));
  // Last move first; every step looks at what is there, so a put-back cut short can run again.
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    size_t space = it->find(' ');
    if (space == std::string::npos) continue;
    std::string kind = it->substr(0, space), name = it->substr(space + 1);
    bool replaced = kind == "I1" || kind == "R";
    if (kind != "R" && (kind == "I0" || files_.exists(in(aside_, name))) && files_.exists(in(target_, name)))
      files_.remove(in(target_, name));
    if (replaced && files_.exists(in(aside_, name))) files_.rename(in(aside_, name), in(target_, name));
  }
  files_.remove(planFile());
}

void removeFolder(FileSystem& files, const std::string& folder) {
  std::optional<DirectoryEntry> e = files.stat(folder);
  if (!e || !e->isDirectory) return;
  for (const DirectoryEntry& f : files.find(folder + "\\*")) {
    if (f.isDirectory)
      removeFolder(files, folder + "\\" + f.name);
    else
      files.remove(folder + "\\" + f.name);
  }
  files.removeDirectory(folder);
}

}  // namespace kl::design
