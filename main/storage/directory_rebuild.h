#pragma once
// The directory files made anew from the files they list.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "main/storage/storage_report.h"
#include "platform/file_system.h"

namespace kl {

// Where each rebuilt directory file's last insert left its new entry, by the directory
// file's name ("BASE.DIR", "PROC.DIR", "CHOICES.DIR"): the choosers start there next time.
using DirectoryPositions = std::map<std::string, int>;

// What a rebuild writes into one directory file, found on disk; nothing is changed.
struct DirectoryListing {
  std::string directoryFile;
  int recordLength = 0;
  std::vector<std::string> records;   // one whole entry per titled file, in the order found
  std::vector<std::string> untitled;  // files of the kind too short to carry a title
};
// The listings of the directory files whose pattern in the message file is safe to use
// (see below).
std::vector<DirectoryListing> listDirectoryFiles(FileSystem& files, std::string_view messageFile);

// Lists every form definition, procedure and choice list file of the data directory anew
// in BASE.DIR, PROC.DIR and CHOICES.DIR, sorted by title. Files of those kinds too short
// to carry a title are deleted. The file patterns, the caption and the second text of
// form entries come from the message file; a pattern that could match other kinds of
// file (no fixed extension) leaves its list untouched. The caption and every title found
// go to the report.
DirectoryPositions rebuildDirectoryFiles(FileSystem& files, StorageReport& report, std::string_view messageFile);

}  // namespace kl
