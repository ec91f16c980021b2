#pragma once
// A choice list file: k text lines (the items), the list's title as CHAR20, and the
// INTEGER k in the last 2 bytes.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace kl {

struct ChoiceList {
  std::vector<std::string> items;
  std::string title;  // 20 characters as stored; blanks when the file is too short
  int count = 0;      // the stored k
};

// Nothing when the file is missing, cannot be opened or is empty. Items are read only
// from the part of the file before the title, so a damaged count yields the items that
// are really there (and a count below 0 none).
std::optional<ChoiceList> readChoiceList(FileSystem& files, std::string_view name);

}  // namespace kl
