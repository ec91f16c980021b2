/*
 * Asks a question in a box and puts the screen back once Y or N has been pressed.
 */
#include "main/entry/question_box.h"

#include "main/console/boxes.h"
#include "main/console/centred_text.h"
#include "main/console/system_state.h"
#include "platform/bytes.h"

namespace kl {

bool askYesNo(SystemState& state, const std::string& question) {
  Console& console = state.console;
  std::string saved = console.saveRectangle(6, 18, 9, 62);
  console.beep();
  messageBox(state, 6, 20, 8, 60, state.colours.overlaidWindow);
  // The box spans columns 20 to 60, 41 in all, so 39 characters fit between its edges.
  std::string text = question.substr(0, 39);
  console.writeAt(7, centredColumn(text.size()), text, state.colours.overlaidWindow);
  std::string answer;
  do answer = upperCase(console.waitForKey());
  while (answer != "Y" && answer != "N");
  console.restoreRectangle(6, 18, saved);
  return answer == "Y";
}

}  // namespace kl
