/*
 * Lets the user change the colours of the user-defined scheme one entry at a time. editUserColours
 * keeps the 17 numbers in an array and loops over keys: F1 opens the list through pickColour, Esc
 * leaves, and other keys go to moveUserColourEntry. A new pick is stored through storeNumbers
 * first, and only after a successful write do the array and the colours in force follow. The
 * editor is then painted again from both.
 */
#include "main/shell/user_colours_screen.h"

#include <array>
#include <string>
#include <vector>

#include "main/console/boxes.h"
#include "main/console/colours.h"
#include "main/console/date_line.h"
#include "main/console/system_state.h"
#include "main/shell/settings_change.h"
#include "main/shell/user_colour_entries.h"
#include "main/text/choice_list.h"
#include "main/text/key_waiting.h"
#include "platform/bytes.h"
#include "platform/keys.h"

namespace kl {

namespace {

// In the order of the editor's rows: label k stands on row 4 + 2k, so the first is on row 4 and
// the last on row 22. These must match the rows in the entry table.
constexpr const char* kLabels[] = {
    "Field Color....................", "Default Text Colour............", "First Alternate Text Colour....",
    "Second Alternate Text Colour...", "First Window Colour............", "Overlaid Window Colour.........",
    "Menu Highlight Bar.............", "Status Line Colour.............", "Block Shading Colour...........",
    "Shadows Colour.................",
};

using Numbers = std::array<int, kUserColourEntries>;

// The colour names come from the numbers passed in, but the attributes come from the shared state,
// so the colours must be loaded before this call for a change to be seen. Later writes lie on top
// of earlier ones: the large box goes down before the label box, and the texts come last.
void paintEditor(SystemState& state, const Numbers& numbers, int explodeDelay) {
  Console& console = state.console;
  const ColourRoles& c = state.colours;
  console.writeAt(1, 1, std::string(80, ' '), c.defaultText);
  paintDateAndTime(state);
  console.writeAt(2, 1, std::string(80, ' '), c.statusLine);
  console.writeAt(2, 44, "Foreground      Background", c.statusLine);
  console.explodeBox(3, 1, 24, 80, c.defaultText, explodeDelay);
  messageBox(state, 3, 5, 23, 38, c.firstWindow);
  for (int k = 0; k < 10; ++k) console.writeAt(4 + 2 * k, 7, kLabels[k], c.firstWindow);
  console.writeAt(8, 65, " Example ", c.firstAlternateText);
  console.writeAt(10, 65, " Example ", c.secondAlternateText);
  for (int k = 1; k <= kUserColourEntries; ++k) {
    const UserColourEntry& e = userColourEntry(k);
    // Names are 14 characters wide, blanks included, so a shorter name fully covers a longer one.
    console.writeAt(e.row, e.column, colourNameOf(numbers[static_cast<size_t>(k - 1)]), c.fieldColour);
  }
  console.writeAt(25, 1, std::string(80, ' '), c.statusLine);
  console.writeAt(25, 1, "*", c.statusAlert);
  console.writeAt(25, 3, "Press F1 to change.", c.statusLine);
  console.writeAt(25, 73, "Esc-Exit", c.statusLine);
}

void showCursorAt(SystemState& state, int entry) {
  Console& console = state.console;
  if (state.displayType == "COLOR")
    console.setCursorShape(5, 7);
  else
    console.setCursorShape(11, 13);
  const UserColourEntry& e = userColourEntry(entry);
  console.locate(e.row, e.column);
  console.setCursor(true);
}

// The colour picked for the entry, or nothing after Esc.
std::optional<int> pickColour(SystemState& state, int entry, int current) {
  const UserColourEntry& e = userColourEntry(entry);
  const std::vector<ColourName>& colours = colourNames();
  // The first seven names are the ones a background may take, so cutting the list short is enough.
  size_t count = e.background ? 7 : colours.size();
  std::vector<std::string> items;
  // Stays on the first item when the current number is not in the list. A foreground of 14
  // (Yellow) highlights item 13.
  int highlighted = 1;
  for (size_t k = 0; k < count; ++k) {
    // Padding the number to four characters lines up the names after 9 and 10.
    items.push_back(padText(std::to_string(k + 1), 4) + colours[k].name);
    if (colours[k].number == current) highlighted = static_cast<int>(k + 1);
  }
  Console& console = state.console;
  // Hidden while the list is open; showCursorAt turns it on again at the next pass of the editor's
  // loop.
  console.setCursor(false);
  std::string saved = console.saveRectangle(2, 2, 24, 40);
  ChoiceListResult result = choiceList(state, items,
                                       {.mode = ChoiceMode::Choice,
                                        .topRow = 5,
                                        .column = 8,
                                        .align = BoxAlign::Left,
                                        .colour = state.colours.overlaidWindow,
                                        .explode = true,
                                        .highlighted = highlighted});
  console.restoreRectangle(2, 2, saved);
  if (result.choice < 1 || result.choice > static_cast<int>(count)) return std::nullopt;
  // The result is the colour number, not the place in the list: choice 8 returns 9.
  return colours[static_cast<size_t>(result.choice - 1)].number;
}

// All 17 entries go into one change, even though only one differs, so they are written together
// or, if the file cannot be written, not at all.
bool storeNumbers(SystemState& state, const Numbers& numbers) {
  SettingsChange change;
  for (int k = 1; k <= kUserColourEntries; ++k) change.set(config::userColour(k), numbers[static_cast<size_t>(k - 1)]);
  return saveSettings(state, change);
}

}  // namespace

void editUserColours(SystemState& state) {
  Numbers numbers = userColourNumbers(state);
  // The first painting uses a delay of 10 for the opening box; repaints after a pick use 1.
  paintEditor(state, numbers, 10);
  int entry = 1;
  for (;;) {
    showCursorAt(state, entry);
    std::string key = waitForKey(state, KeyWait{});
    if (key == key::Esc) break;
    if (key != key::F1) {
      // A key with no meaning here returns the same entry, so the loop just shows the cursor
      // again.
      entry = moveUserColourEntry(entry, key);
      continue;
    }
    size_t slot = static_cast<size_t>(entry - 1);
    std::optional<int> picked = pickColour(state, entry, numbers[slot]);
    // After Esc, or when the same colour is picked again, nothing is written.
    if (picked && *picked != numbers[slot]) {
      // The change is made in a copy, so a failed write leaves numbers as they were and the next
      // painting shows the old colour.
      Numbers changed = numbers;
      changed[slot] = *picked;
      if (storeNumbers(state, changed)) {
        numbers = changed;
        loadColours(state, 2);
      }
    }
    // The whole screen again, so that every part shows the colours now in force.
    paintEditor(state, numbers, 1);
  }
  // showCursorAt left the cursor on, so it is turned off before returning.
  state.console.setCursor(false);
}

}  // namespace kl
