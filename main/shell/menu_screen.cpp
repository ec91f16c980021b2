/*
 * Turns a menu record into a numbered list and draws it through the choice list, either as a plain
 * picture or as a box the user chooses from. menuItemList drops slots without an action, so a
 * choice is a position in that list and has to go through its slots vector to reach the record's
 * item. paintMenuFrame draws the surroundings and the list in Print mode; chooseFromTopMenu then
 * renews the title and offers the list at the same place. The console and the colours come from
 * the shared system state.
 */
#include "main/shell/menu_screen.h"

#include <cmath>

#include "main/console/boxes.h"
#include "main/console/centred_text.h"
#include "main/console/date_line.h"
#include "main/console/system_state.h"
#include "main/text/choice_list.h"
#include "main/text/key_waiting.h"
#include "platform/bytes.h"

namespace kl {

namespace {

constexpr int kItemTextWidth = 30;
constexpr std::string_view kNoItems = "1   There are no Menu Items !     ";

// The title, or the display name when the menu has none.
std::string shownTitle(const SystemState& state, const MenuRecord& menu) {
  std::string title = fieldText(menu.title);
  return title.empty() ? state.settings.displayName : title;
}

void blankRow(SystemState& state, int row, int attribute) {
  state.console.writeAt(row, 1, std::string(kColumns, ' '), attribute);
}

void writeTopTitle(SystemState& state, const MenuRecord& menu) {
  std::string title = shownTitle(state, menu);
  state.console.writeAt(6, centredColumn(title.size()), title, state.colours.menuTitleText);
}

}  // namespace

std::string fieldText(std::string_view field) {
  // Trimming starts at the end and stops at the first other character, so blanks inside the text
  // stay. A field of blanks or zero bytes alone gives an empty string, which the callers take as
  // not filled in.
  size_t end = field.size();
  while (end > 0 && (field[end - 1] == ' ' || field[end - 1] == '\0')) --end;
  return std::string(field.substr(0, end));
}

MenuItemList menuItemList(const MenuRecord& menu) {
  MenuItemList list;
  // Slots count from 1; element 0 of the record's items is passed over.
  for (int slot = 1; slot <= kMenuSlots; ++slot) {
    const MenuItem& item = menu.items[static_cast<size_t>(slot)];
    // The action decides whether a slot is used: an item with a text but a blank action is left
    // out.
    if (fieldText(item.action).empty()) continue;
    // The number comes from the list's size, not from the slot. With actions in slots 2 and 5
    // alone, the items are numbered 1 and 2 and slots holds 2 and 5.
    list.items.push_back(std::to_string(list.items.size() + 1) + "   " + padText(item.text, kItemTextWidth));
    list.slots.push_back(slot);
  }
  if (list.items.empty()) {
    list.items.emplace_back(kNoItems);
    list.slots.push_back(0);
  }
  return list;
}

bool isBatchMenu(const MenuRecord& menu) { return fieldText(menu.style) == "Batch Execute"; }

ChoiceMode choiceMode(const MenuRecord& menu) {
  // Any other option text, a blank one included, gives NumRun.
  return fieldText(menu.option) == "Run on Return Key" ? ChoiceMode::Choice : ChoiceMode::NumRun;
}

void paintScreenBars(SystemState& state) {
  state.console.explodeBox(1, 1, 25, 80, state.colours.defaultText, 20);
  blankRow(state, 1, state.colours.defaultText);
  blankRow(state, 2, state.colours.statusLine);
  blankRow(state, 25, state.colours.statusLine);
  paintDateAndTime(state);
}

void paintMenuFrame(SystemState& state, const MenuRecord& menu, const MenuItemList& list) {
  Console& console = state.console;
  console.explodeBox(3, 1, 24, 80, state.colours.defaultText, 20);
  blankRow(state, 1, state.colours.defaultText);
  // A number from 0 up gets a blank where a minus sign would stand: 1 gives "Terminal 1", -1 gives
  // "Terminal-1".
  std::string number =
      state.terminalNumber >= 0 ? " " + std::to_string(state.terminalNumber) : std::to_string(state.terminalNumber);
  console.writeAt(1, 1, "Terminal" + number, state.colours.defaultText);
  blankRow(state, 2, state.colours.statusLine);
  messageBox(state, 5, 12, 7, 67, state.colours.menuTitleBar);
  writeTopTitle(state, menu);
  // Row 8 and column 57 must match chooseFromTopMenu, which offers the same items over this
  // picture.
  choiceList(state, list.items,
             {.mode = ChoiceMode::Print, .topRow = 8, .column = 57, .colour = state.colours.firstWindow});
  paintDateAndTime(state);
  console.writeAt(25, 1, kChoiceHelpLine, state.colours.statusLine);
}

int chooseFromTopMenu(SystemState& state, const MenuRecord& menu, const MenuItemList& list, MenuStart start) {
  // Blanks columns 18 to 60 of the title bar first, so that a shorter title leaves no ends of a
  // longer one beside it.
  state.console.writeAt(6, 18, std::string(43, ' '), state.colours.menuTitleBar);
  writeTopTitle(state, menu);
  return choiceList(state, list.items,
                    {.mode = choiceMode(menu),
                     .topRow = 8,
                     .column = 57,
                     .colour = state.colours.firstWindow,
                     .highlighted = start.highlighted,
                     .preselection = start.preselection})
      .choice;
}

int chooseFromSubMenu(SystemState& state, const MenuRecord& menu, const MenuItemList& list, MenuStart start) {
  std::string title = fieldText(menu.title);
  // A sub-menu without a title gets no title box; the display name does not step in as it does for
  // the top menu.
  if (!title.empty()) {
    messageBox(state, 10, 5, 12, 50, state.colours.overlaidWindow);
    // Centred about column 27, inside the box.
    int column = static_cast<int>(std::nearbyint(27.5 - static_cast<double>(title.size()) / 2));
    // Ten characters give 22.5, which the default rounding takes to the even 22. From 54
    // characters on the sum rounds to 0 or less, and the title starts at column 1.
    state.console.writeAt(11, column < 1 ? 1 : column, title, state.colours.overlaidWindow);
  }
  return choiceList(state, list.items,
                    {.mode = choiceMode(menu),
                     .topRow = 12,
                     .column = 10,
                     .align = BoxAlign::Left,
                     .colour = state.colours.overlaidWindow,
                     .explode = true,
                     .highlighted = start.highlighted,
                     .preselection = start.preselection})
      .choice;
}

// The cells under the box are not saved here, so putting the screen right after the answer is up
// to the caller.
bool confirmFinished(SystemState& state) {
  messageBox(state, 13, 17, 15, 62, state.colours.overlaidWindow);
  state.console.writeAt(14, 34, "Finished (y/n)", state.colours.overlaidWindow);
  state.console.beep();
  for (;;) {
    std::string key = waitForKey(state, KeyWait{});
    if (key == "Y" || key == "y") return true;
    if (key == "N" || key == "n") return false;
  }
}

}  // namespace kl
