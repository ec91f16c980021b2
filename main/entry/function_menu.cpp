/*
 * Shows the functions read from a message block under a title and turns the choice into a key
 * string. The first line of the block is the title and the next 13 are the items, so the order of
 * the block must match the order of the keys. The screen beneath is saved before drawing and put
 * back before the choice is acted on.
 */
#include "main/entry/function_menu.h"

#include <vector>

#include "main/console/boxes.h"
#include "main/console/message_file.h"
#include "main/console/system_state.h"
#include "main/text/choice_list.h"
#include "main/text/spelling_check.h"
#include "platform/bytes.h"
#include "platform/keys.h"
#include "platform/run_time_error.h"

namespace kl {

namespace {

constexpr char kCtrlD = 4;

}  // namespace

std::optional<std::string> functionMenuKey(SystemState& state) {
  std::vector<std::string> lines;
  try {
    lines = readMessageBlock(state.files, state.messageFileName, kEntryFunctionMenuBlock);
  } catch (const RunTimeError&) {
    return std::nullopt;
  }
  // A short block is filled up with empty lines, so the title and the 13 items can be taken
  // without a check.
  lines.resize(14);
  std::vector<std::string> items(lines.begin() + 1, lines.begin() + 14);
  items[12] = spellingMenuEntry(state, items[12]);
  for (std::string& item : items) item = padText(item, 31);
  Console& console = state.console;
  std::string saved = console.saveRectangle(3, 1, 25, 80);
  // The title in a box of its own on top of the list's.
  const int right = 76, left = right - 32, top = 5;
  // The box spans rows 3 to 5 and columns 44 to 76; its last row is the top row of the list.
  messageBox(state, top - 2, left, top, right, state.colours.overlaidWindow);
  std::string title = lines[0].substr(0, 31);
  // Centres the title in the 31 inner columns: one of 11 characters starts 10 columns in.
  console.writeAt(top - 1, left + 1 + (31 - static_cast<int>(title.size())) / 2, title, state.colours.overlaidWindow);
  int choice =
      choiceList(
          state, items,
          {.mode = ChoiceMode::Functions, .topRow = top, .column = right, .colour = state.colours.overlaidWindow})
          .choice;
  console.restoreRectangle(3, 1, saved);
  static const std::string keys[] = {key::F2, key::F3, key::F4,  key::F5,  key::F6, key::F7,
                                     key::F8, key::F9, key::F10, key::F11, key::F12};
  // Choice 1 is F2 and choice 11 is F12.
  if (choice >= 1 && choice <= 11) {
    state.editor.request.clear();
    return keys[choice - 1];
  }
  if (choice == 12) return std::string(1, kCtrlD);
  if (choice == 13) {
    requestSpellingCheck(state);
    return std::nullopt;
  }
  state.editor.request = "ESC";  // the editor puts its cursor back
  return std::nullopt;
}

}  // namespace kl
