#pragma once
#include <string_view>

#include "platform/file_system.h"

namespace kl {

// Copies every file matching source (a name or a pattern with * and ?, optionally after
// a directory part ending in "\") to destination. A destination holding "*" renames:
// the text before its first "*" followed by what comes after the first "." of each
// found name (OLDFORM.* to NEWFORM.* copies OLDFORM.DEF to NEWFORM.DEF). A file is never
// copied onto itself. Returns the number of files copied.
int copyFiles(FileSystem& files, std::string_view source, std::string_view destination);

}  // namespace kl
