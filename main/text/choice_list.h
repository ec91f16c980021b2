#pragma once
// The one list widget of the system: menus, pick lists, record lists and editable name
// lists. It draws a framed, shadowed box beside a column and moves a highlight bar over
// the items page by page. It does not save what it covers: callers save the rectangle.
#include <string>
#include <string_view>
#include <vector>

namespace kl {

struct SystemState;

// mode: "CHOICE", "NUMRUN", "NUMRUN2", "CHOICE2", "PRINT", "MENU", "MENU2", "CHECK",
// "MESSAGE", "FUNCTIONS", "FUNCTIONS2", "RELS", "RECORDS", "BROWSE", "COLLECT" or
// "COLNAME". The box's right edge (align "R") or left edge (align "L") is column; its
// width comes from the first item. A statusText of exactly two bytes is a preselection
// (a 16-bit number, as if typed); a longer one is shown on row 25.
// Results: state.choice (1..n, or n + 1 when left without a choice), state.lastKey in
// the modes "CHOICE2", "NUMRUN2" and "RELS", and state.errorFlag in "RECORDS" and
// "BROWSE". The editable modes change the items in place.
void choiceList(SystemState& state, std::string_view mode, std::vector<std::string>& items, std::string_view statusText,
                int topRow, int column, std::string_view align, int colour, int explode);
void choiceList(SystemState& state, std::string_view mode, const std::vector<std::string>& items,
                std::string_view statusText, int topRow, int column, std::string_view align, int colour, int explode);

// How long a menu that runs a typed number waits for a further digit before it takes the
// number typed so far.
inline constexpr int kNumberReturnMs = 200;

// Row 25 while a list waits.
inline constexpr std::string_view kChoiceHelpLine =
    "Select Choice and Press Enter                                          Esc Exit ";

}  // namespace kl
