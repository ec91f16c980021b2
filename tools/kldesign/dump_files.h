#pragma once
// The system files without a source syntax, as readable text. Every function takes the
// file's directory and its name in it.
#include <string>

#include "platform/file_system.h"

namespace kl::design {

std::string dumpDirectoryFile(FileSystem& files, const std::string& name);
std::string dumpSettings(FileSystem& files, const std::string& name);
std::string dumpWorkingMenus(FileSystem& files, const std::string& name);
std::string dumpMessageFile(FileSystem& files, const std::string& name);
std::string dumpPrinterFile(FileSystem& files, const std::string& name);
// A text file as its lines, anything else as hexadecimal bytes.
std::string dumpOtherFile(FileSystem& files, const std::string& name);

}  // namespace kl::design
