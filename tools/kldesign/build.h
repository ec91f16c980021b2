#pragma once
// kldesign build: an application compiled into a data directory, all or nothing.
#include <cstdint>
#include <string>

#include "platform/file_system.h"
#include "tools/kldesign/application.h"

namespace kl::design {

struct BuildReport {
  int forms = 0, procedures = 0, choiceLists = 0, menus = 0, relationships = 0, records = 0;
  int64_t reformatted = 0;  // records of existing data carried over to a changed design
};

// target: the data directory, a folder name of files (created when missing). The new
// files are written into a staging folder beside it and then moved in; on any failure
// the target is left as it was, and after a crash the next build puts it back first. Throws SourceError for faults of
// the sources, std::runtime_error and RunTimeError for the others.
BuildReport buildApplication(FileSystem& files, Application& app, const std::string& target);

// What a build that died left beside the target: the files it had moved are put back
// and its folders removed. Every build starts with it.
void recoverInterruptedBuild(FileSystem& files, const std::string& target);

}  // namespace kl::design
