#pragma once
// The directory files made anew from the files they list.
#include <map>
#include <string>
#include <string_view>

#include "main/storage/storage_report.h"
#include "platform/file_system.h"

namespace kl {

// Where each rebuilt directory file's last insert left its new entry, by the directory
// file's name ("BASE.DIR", "PROC.DIR", "CHOICES.DIR"): the choosers start there next time.
using DirectoryPositions = std::map<std::string, int>;

// Lists every form definition, procedure and choice list file of the data directory anew
// in BASE.DIR, PROC.DIR and CHOICES.DIR, sorted by title. Files of those kinds too short
// to carry a title are deleted. The file patterns, the caption and the second text of
// form entries come from the message file; a pattern that could match other kinds of
// file (no fixed extension) leaves its list untouched. The caption and every title found
// go to the report.
DirectoryPositions rebuildDirectoryFiles(FileSystem& files, StorageReport& report, std::string_view messageFile);

}  // namespace kl
