#pragma once
// Menus (.menu) and relationships (.rel): records of the system forms MENUS and RELATION.
#include <array>
#include <string>
#include <vector>

#include "tools/kldesign/source_file.h"

namespace kl::design {

struct MenuEntry {
  std::string text, action, argument;
  int line = 0;
};

struct Menu {
  std::string sourceName;
  int line = 0;
  bool deleted = false;
  std::string name, style, title, option, password;
  std::array<MenuEntry, 9> items;
};

std::vector<Menu> parseMenuSource(const SourceFile& file);
// The field values of a menu record in the order of the MENUS form, and back.
std::vector<std::string> menuFieldValues(const Menu& menu);
Menu menuFromFieldValues(const std::vector<std::string>& values, bool deleted);
const std::vector<int>& menuFieldLengths();  // name 20, style 13, title 30, option 17, password 20, 9 x (30, 20, 20)
const std::vector<std::string>& menuActionNames();
std::string menuSourceText(const std::vector<Menu>& menus);

struct Relationship {
  std::string sourceName;
  int line = 0;
  bool deleted = false;
  std::string name, owner, ownerKey, secondary, secondaryKey;
  int ownerLine = 0, ownerKeyLine = 0, secondaryLine = 0, secondaryKeyLine = 0;
  std::string note;  // the fifth field, not read by the system; the name when written here
};

std::vector<Relationship> parseRelationSource(const SourceFile& file);
// Owner, secondary form, owner key, secondary key, fifth field, and the 40-character key.
std::vector<std::string> relationFieldValues(const Relationship& r);
Relationship relationFromFieldValues(const std::vector<std::string>& values, bool deleted);
const std::vector<int>& relationFieldLengths();  // 20, 20, 20, 20, 20, 40
std::string relationSourceText(const std::vector<Relationship>& relationships);

}  // namespace kl::design
