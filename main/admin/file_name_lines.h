#pragma once
// The lines of the file name listing: the forms of BASE.DIR or the procedures of
// PROC.DIR, numbered, with their titles and the names of their files.
//
//   line 1        77 double lines (code 205)
//   line 2        the heading
//   line 3        77 double lines
//   line 3 + n    18 blanks and " n", padded to 26 characters; the 20-character title as
//                 stored; 4 blanks; the 12-character file name as stored
//   last line     77 double lines
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace kl {

enum class ListedDirectory { Forms, Procedures };

// The lines without their line ends; none when the directory file is missing or holds no
// whole entry.
std::vector<std::string> fileNameLines(FileSystem& files, std::string_view directoryFile, ListedDirectory kind,
                                       std::string_view heading);

}  // namespace kl
