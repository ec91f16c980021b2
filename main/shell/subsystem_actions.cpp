/*
 * Makes the handlers for menu items that open a form, show a procedure's last output or pack a
 * form. Each factory moves its callback into a closure, which returns at once when the callback is
 * missing or the item's link is empty. Otherwise it sets the title and passes on the file name
 * taken from the link.
 */
#include "main/shell/subsystem_actions.h"

#include <algorithm>

#include "main/console/system_state.h"
#include "platform/bytes.h"

namespace kl {

// A link of no characters also counts as empty, since all_of is true for an empty range.
bool linkIsEmpty(const MenuItem& item) {
  return std::all_of(item.link.begin(), item.link.end(), [](char c) { return c == '\0'; });
}

std::string linkedFileName(const MenuItem& item) {
  std::string name = item.link.substr(0, item.link.find('\0'));
  return trimRight(name);
}

void loadMessageBlock(SystemState& state, MessageBlock block) {
  state.messages = readMessageBlock(state.files, state.messageFileName, block);
}

// Procedure file SALES on terminal id 3 gives SALES.R3.
std::string procedureOutputFile(const SystemState& state, const std::string& procedureFile) {
  return procedureFile + ".R" + state.terminalId;
}

ActionHandler formScreenAction(EntryScreen screen, bool browse) {
  return [screen = std::move(screen), browse](SystemState& state, const MenuItem& item) {
    if (!screen || linkIsEmpty(item)) return;
    state.currentTitle = item.argument;
    std::string form = linkedFileName(item);
    loadMessageBlock(state, kEntryScreenBlock);
    do {
      // Reset before every call, so the loop goes on only if this call of the screen asks for
      // another.
      state.pendingAction = PendingAction::None;
      screen(state, form, browse);
    } while (state.pendingAction != PendingAction::None);
    state.currentTitle.clear();
  };
}

ActionHandler lastOutputAction(OutputViewer viewer) {
  return [viewer = std::move(viewer)](SystemState& state, const MenuItem& item) {
    if (!viewer || linkIsEmpty(item)) return;
    state.currentTitle = item.argument;
    viewer(state, procedureOutputFile(state, linkedFileName(item)), state.currentTitle);
    state.currentTitle.clear();
  };
}

ActionHandler packAction(FormWork packForm) {
  return [packForm = std::move(packForm)](SystemState& state, const MenuItem& item) {
    if (!packForm || linkIsEmpty(item)) return;
    state.currentTitle = "\"" + trimRight(item.argument) + "\"";
    packForm(state, linkedFileName(item));
  };
}

}  // namespace kl
