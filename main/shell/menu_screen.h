#pragma once
// How the menu loop shows menus: the bars of the screen, the frame with the top menu's
// items, and the boxes in which the top menu and sub-menus offer their items.
#include <string>
#include <string_view>
#include <vector>

#include "main/shell/menu_records.h"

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
// "CHOICE" when the menu runs an item on Enter only, else "NUMRUN" (a typed number runs it).
std::string_view choiceMode(const MenuRecord& menu);

// The whole screen opened afresh: rows 1, 2 and 25 with the date and time.
void paintScreenBars(SystemState& state);
// The frame of a top menu: "Terminal 1", its title bar and its items, the help line.
void paintMenuFrame(SystemState& state, const MenuRecord& menu, const MenuItemList& list);

// The user's choice lands in state.choice: 1..n, or n + 1 when left with Esc. A preselection
// is empty or the 2-byte number of the item to choose at once.
void chooseFromTopMenu(SystemState& state, const MenuRecord& menu, const MenuItemList& list,
                       std::string_view preselection);
void chooseFromSubMenu(SystemState& state, const MenuRecord& menu, const MenuItemList& list,
                       std::string_view preselection);

// "Finished (y/n)": true for Y, false for N; other keys are ignored.
bool confirmFinished(SystemState& state);

}  // namespace kl
