/*
 * Shows the set-up lists over one remembered copy of the screen, which callers put back themselves
 * between lists, as choosing does not do it.
 */
#include "main/admin/setting_lists.h"

#include "main/console/system_state.h"

namespace kl {

SettingLists::SettingLists(SystemState& state) : state_(state) { keepScreen(); }

void SettingLists::keepScreen() { saved_ = state_.console.saveRectangle(4, 1, 22, 80); }

// The corner must match the one in keepScreen, or the rows would return in the wrong place.
void SettingLists::restore() { state_.console.restoreRectangle(4, 1, saved_); }

// A current value outside the list, such as 6 among four items, highlights item 1.
int SettingLists::choose(const std::vector<std::string>& items, ListPlace place, int current) {
  int n = static_cast<int>(items.size());
  return choiceList(state_, items,
                    {.mode = ChoiceMode::Choice,
                     .topRow = place.topRow,
                     .column = place.column,
                     .align = place.align,
                     .colour = state_.colours.overlaidWindow,
                     .explode = true,
                     .highlighted = current >= 1 && current <= n ? current : 1})
      .choice;
}

int SettingLists::chooseOr(const std::vector<std::string>& items, ListPlace place, int current, int onEscape) {
  int choice = choose(items, place, current);
  return choice >= 1 && choice <= static_cast<int>(items.size()) ? choice : onEscape;
}

}  // namespace kl
