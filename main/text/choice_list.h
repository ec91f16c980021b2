#pragma once
// The one list widget of the system: menus, pick lists, record lists and editable name
// lists. It draws a framed, shadowed box beside a column and moves a highlight bar over
// the items page by page. It does not save what it covers: callers save the rectangle.
#include <string>
#include <string_view>
#include <vector>

namespace kl {

struct SystemState;

// How the list behaves. Esc (and Alt, except in Functions) leaves every mode that waits
// for a key with n + 1.
enum class ChoiceMode {
  Choice,      // pick one item with Enter; digits jump to an item number, letters search
  NumRun,      // as Choice, and a typed item number is chosen after 200 ms (menus)
  NumRun2,     // as NumRun, with the exit keys of Choice2
  Choice2,     // as Choice; Right, Left, Tab and F1..F10 leave with n + 1 (Right told as Enter)
  Print,       // draws the items without a highlight and returns at once; row 25 is left alone
  Menu,        // draws the items with the highlight and returns at once
  Menu2,       // as Choice, the box reaching down to row 22 instead of 21
  Check,       // as Choice, the highlight starting on item 1
  Message,     // any key returns the highlighted item
  Functions,   // F2..F10 choose 1..9, F11 10, F12 11; Alt is no Esc; a 200 ms pause first
  Functions2,  // F2..F10 choose 2..10
  Rels,        // F4 and F5 leave with n + 1
  Records,     // a record list: F3 works as Enter; any other key leaves with n + 1
  Browse,      // as Records, reporting how the list was left (RecordListExit)
  Collect,     // an editable list of names: the items change in place; F2 ends
  ColName,     // as Collect, refusing ( ) + - * / % , . = < > [ ] : and '
};

// Which edge of the box ChoiceListOptions::column gives.
enum class BoxAlign { Right, Left };

struct ChoiceListOptions {
  ChoiceMode mode = ChoiceMode::Choice;
  int topRow = 1;  // the top frame line
  int column = 1;  // the right edge (BoxAlign::Right) or left edge (BoxAlign::Left); the width comes from item 1
  BoxAlign align = BoxAlign::Right;
  int colour = 0;            // the box and the unselected items
  bool explode = false;      // open the box with explodeBox first
  std::string statusText{};  // longer than 2 characters: row 25, with "Esc Exit"; else kChoiceHelpLine
  int highlighted = 1;       // the item the highlight starts on, clamped to the items
  int preselection = 0;      // an item number taken as typed before the first key; 0 for none
};

// How a record list (Records, Browse) was left without a choice.
enum class RecordListExit {
  None,      // an item was chosen, or (Records) another key left the list
  Escape,    // Esc
  PageDown,  // Browse: PgDn
  PageUp,    // Browse: PgUp
  OtherKey,  // Browse: any other key the list does not handle
};

struct ChoiceListResult {
  int choice = 0;         // 1..n, or n + 1 when left without a choice; the highlighted item in Print, Menu and Message
  std::string lastKey{};  // NumRun2, Choice2, Rels and Browse: the key that ended the list; empty in the other modes
  RecordListExit recordExit = RecordListExit::None;  // Records and Browse
};

// The editable modes change the items in place.
ChoiceListResult choiceList(SystemState& state, std::vector<std::string>& items, const ChoiceListOptions& options);
ChoiceListResult choiceList(SystemState& state, const std::vector<std::string>& items,
                            const ChoiceListOptions& options);

// How long a menu that runs a typed number waits for a further digit before it takes the
// number typed so far.
inline constexpr int kNumberReturnMs = 200;

// Row 25 while a list waits.
inline constexpr std::string_view kChoiceHelpLine =
    "Select Choice and Press Enter                                          Esc Exit ";

}  // namespace kl
