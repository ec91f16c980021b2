/*
 * Runs two nested pick lists on the console: the first chooses a character set, the second a
 * character from it. Leaving the second returns to the first with its last choice highlighted,
 * while leaving the first ends the loop with an empty result. The rectangle saved at the start is
 * put back in either case.
 */
#include "main/text/character_picker.h"

#include <string>
#include <vector>

#include "main/console/system_state.h"
#include "main/text/choice_list.h"
#include "platform/bytes.h"

namespace kl {

namespace {

// Items k = 1..count: the number, blanks, and the character first + k - 1.
std::vector<std::string> characterItems(int first, int count) {
  std::vector<std::string> items;
  // The character has to stay the last byte of its item, since the picker reads it with back().
  for (int k = 1; k <= count; ++k) items.push_back(padText(std::to_string(k), 4) + static_cast<char>(first + k - 1));
  return items;
}

}  // namespace

std::string pickSpecialCharacter(SystemState& state) {
  Console& con = state.console;
  const bool onLeft = con.cursorColumn() > 40;
  const BoxAlign align = onLeft ? BoxAlign::Left : BoxAlign::Right;
  // Reaches down to row 25 because choiceList rewrites that row too.
  std::string saved = con.saveRectangle(3, 1, 25, 80);
  static const std::vector<std::string> kLists = {"1   International Characters ", "2   Greek & Mathematic       "};
  std::string result;
  int list = 1;
  for (bool first = true;; first = false) {
    list = choiceList(state, kLists,
                      {.topRow = 4,
                       .column = onLeft ? 8 : 75,
                       .align = align,
                       .colour = state.colours.firstWindow,
                       .explode = first,
                       .highlighted = list})
               .choice;
    // choiceList answers n + 1 when left without a choice, here 3 for the two lists.
    if (list > 2) break;
    std::vector<std::string> items = list == 1 ? characterItems(128, 40) : characterItems(224, 30);
    int choice = choiceList(state, items,
                            {.topRow = 5,
                             .column = onLeft ? 15 : 60,
                             .align = align,
                             .colour = state.colours.overlaidWindow,
                             .explode = true})
                     .choice;
    if (choice <= static_cast<int>(items.size())) {
      result = std::string(1, items[choice - 1].back());
      break;
    }
    con.restoreRectangle(3, 1, saved);
  }
  con.restoreRectangle(3, 1, saved);
  return result;
}

}  // namespace kl
