/*
 * Gives the field editors their colours and their next key, and updates the entry screen's marks
 * as each key passes.
 */
#include "main/entry/editor_common.h"

#include "main/console/system_state.h"
#include "main/text/key_waiting.h"
#include "platform/keys.h"

namespace kl {

EditColours editColours(const SystemState& state, int fieldColour) {
  if (state.displayType != "COLOR") return {fieldColour, fieldColour};
  return {attributeOf(5, 7), attributeOf(11, 13)};
}

std::string nextEditorKey(SystemState& state) {
  std::string key;
  while (key.empty()) key = waitForKey(state, KeyWait{});
  if (key == key::F3) state.entry.searchPosition = 0;
  if (key == key::F2 && state.editor.request == "SPELL") state.editor.request.clear();
  // A first F6 counts only if the very next key is F6 too.
  if (key != key::F6) state.entry.firstF6 = false;
  return key;
}

// True for one byte from blank to tilde; a text of any other length is false.
bool isPrintable(const std::string& key) {
  if (key.size() != 1) return false;
  unsigned char c = static_cast<unsigned char>(key[0]);
  return c >= 32 && c <= 126;
}

}  // namespace kl
