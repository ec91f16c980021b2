#pragma once
// A form whose records were reformatted in the staging folder put in place in the target
// directory by the reformat protocol (main/storage/reformat_files.h), so that a build that
// dies on the way leaves what start-up recovery undoes: the form's old design and records
// come back, and the build can simply run again.
#include <string>
#include <vector>

#include "main/storage/storage_report.h"
#include "platform/file_system.h"

namespace kl::design {

// staged: the form's files in the staging folder (its definition <base>.DEF, data and
// index files). The form's old index files and prepared image go. A failure before the
// new design is complete is undone at once (the old design and records are put back,
// reported through report) and passed on. Throws std::runtime_error, changing nothing,
// when the files of an earlier interrupted reformat are still there.
void installReformat(FileSystem& files, const std::string& target, const std::string& staging, const std::string& base,
                     const std::vector<std::string>& staged, StorageReport& report);

}  // namespace kl::design
