/*
 * Cuts the menu definition file into records of fixed length and decodes each one.
 */
#include "main/shell/menu_definitions.h"

namespace kl {

std::vector<MenuRecord> readMenuDefinitions(FileSystem& files) {
  std::vector<MenuRecord> menus;
  if (!files.exists(kMenuDefinitionFile)) return menus;
  std::string bytes = files.readWholeFile(kMenuDefinitionFile);
  // Half a record added before the division does the rounding: 1100 bytes give (1100 + 366) / 733
  // = 2, 1099 give 1.
  size_t count = (bytes.size() + kMenuDefinitionLength / 2) / kMenuDefinitionLength;
  menus.reserve(count);
  std::string_view all(bytes);
  for (size_t n = 0; n < count; ++n) {
    size_t start = n * kMenuDefinitionLength;
    menus.push_back(menuFromDefinition(all.substr(start, kMenuDefinitionLength)));
  }
  return menus;
}

}  // namespace kl
