#pragma once
// How the menu loop shows menus: the bars of the screen, the frame with the top menu's
// items, and the boxes in which the top menu and sub-menus offer their items.
#include <string>
#include <string_view>
#include <vector>

#include "main/shell/menu_records.h"
#include "main/text/choice_list.h"

namespace kl {

struct SystemState;

// A menu field as its text: without the trailing blanks (or zero bytes) that fill it.
std::string fieldText(std::string_view field);

// The items as the choice list shows them, numbered by their position in the list, and
// the slot each came from. A menu without items offers one that leads nowhere (slot 0).
struct MenuItemList {
  std::vector<std::string> items;
  std::vector<int> slots;
};
MenuItemList menuItemList(const MenuRecord& menu);

bool isBatchMenu(const MenuRecord& menu);
// Choice when the menu runs an item on Enter only, else NumRun (a typed number runs it).
ChoiceMode choiceMode(const MenuRecord& menu);

// The whole screen opened afresh: rows 1, 2 and 25 with the date and time.
void paintScreenBars(SystemState& state);
// The frame of a top menu: "Terminal 1", its title bar and its items, the help line.
void paintMenuFrame(SystemState& state, const MenuRecord& menu, const MenuItemList& list);

// Where a menu's highlight starts, and the item it chooses at once (PRESELECT; 0 for none).
struct MenuStart {
  int highlighted = 1;
  int preselection = 0;
};
// The user's choice: 1..n, or n + 1 when left with Esc.
int chooseFromTopMenu(SystemState& state, const MenuRecord& menu, const MenuItemList& list, MenuStart start);
int chooseFromSubMenu(SystemState& state, const MenuRecord& menu, const MenuItemList& list, MenuStart start);

// "Finished (y/n)": true for Y, false for N; other keys are ignored.
bool confirmFinished(SystemState& state);

}  // namespace kl
