#pragma once
// Reading the menu definitions of MENUS.DAT.
#include <vector>

#include "main/shell/menu_records.h"
#include "platform/file_system.h"

namespace kl {

// Every definition in file order, whatever its status byte. The count is the file size
// divided by the record length, rounded to the nearest whole number, so a last record cut
// short still counts (its missing bytes read as zero). A missing file holds no menus.
std::vector<MenuRecord> readMenuDefinitions(FileSystem& files);

}  // namespace kl
