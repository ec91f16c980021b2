#include "main/shell/menu_links.h"

#include "main/shell/menu_records.h"
#include "platform/file_system.h"

namespace kl {

namespace {

// Entries of a directory file: the title in the first 20 bytes, the file name at an offset.
std::string findFileName(FileSystem& files, const char* directory, size_t entryLength, size_t nameOffset,
                         std::string_view title) {
  if (!files.exists(directory)) return "";
  std::string bytes = files.readWholeFile(directory);
  std::string key = matchKey(title);
  for (size_t at = 0; at + entryLength <= bytes.size(); at += entryLength)
    if (matchKey(std::string_view(bytes).substr(at, 20)) == key) return bytes.substr(at + nameOffset, 8);
  return "";
}

}  // namespace

std::string MenuLinks::formFile(std::string_view title) { return findFileName(files_, "BASE.DIR", 52, 40, title); }

std::string MenuLinks::procedureFile(std::string_view title) {
  return findFileName(files_, "PROC.DIR", 32, 20, title);
}

}  // namespace kl
