#pragma once
// Menu definition records (MENUS.DAT) and directory entries written byte by byte from
// their layouts, for tests that need menus on disk.
#include <string>
#include <vector>

namespace kl::testing {

struct MenuItemSpec {
  int slot;  // 1..9
  std::string text;
  std::string action;
  std::string argument;
};

struct MenuSpec {
  std::string name;
  std::string title;
  std::string password;
  std::vector<MenuItemSpec> items = {};
  std::string style = "Normal";
  std::string option = "";
  char status = 'L';
};

// One 733-byte record.
std::string menuDefinition(const MenuSpec& menu);
std::string menuDefinitions(const std::vector<MenuSpec>& menus);
// A BASE.DIR entry (52 bytes) or a PROC.DIR entry (32 bytes).
std::string formDirectoryEntry(const std::string& title, const std::string& fileName);
std::string procedureDirectoryEntry(const std::string& title, const std::string& fileName);

}  // namespace kl::testing
