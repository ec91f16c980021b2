/*
 * Builds fixed-layout records by starting from blanks and overwriting fields at their offsets, so
 * whatever a test leaves out stays blank.
 */
#include "tests/support/menu_fixtures.h"

namespace kl::testing {

namespace {
void place(std::string& record, size_t offset, const std::string& text, size_t width) {
  // Pads, then cuts to the width: "abc" in 5 becomes "abc" and two blanks. Longer text loses its
  // end, and the fields behind it keep their places.
  record.replace(offset, width, (text + std::string(width, ' ')).substr(0, width));
}
}  // namespace

std::string menuDefinition(const MenuSpec& m) {
  std::string r(733, ' ');
  r[0] = m.status;
  r[1] = r[2] = '\0';
  place(r, 3, m.name, 20);
  place(r, 23, m.style, 13);
  place(r, 36, m.title, 30);
  place(r, 66, m.option, 17);
  place(r, 83, m.password, 20);
  for (const MenuItemSpec& item : m.items) {
    // Slot 1 starts at 103, slot 9 at 663, ending exactly at 733.
    size_t base = 103 + 70 * static_cast<size_t>(item.slot - 1);
    place(r, base, item.text, 30);
    place(r, base + 30, item.action, 20);
    place(r, base + 50, item.argument, 20);
  }
  return r;
}

std::string menuDefinitions(const std::vector<MenuSpec>& menus) {
  std::string all;
  for (const MenuSpec& m : menus) all += menuDefinition(m);
  return all;
}

std::string formDirectoryEntry(const std::string& title, const std::string& fileName) {
  std::string e(52, ' ');
  place(e, 0, title, 20);
  place(e, 40, fileName, 12);
  return e;
}

std::string procedureDirectoryEntry(const std::string& title, const std::string& fileName) {
  std::string e(32, ' ');
  place(e, 0, title, 20);
  place(e, 20, fileName, 12);
  return e;
}

}  // namespace kl::testing
