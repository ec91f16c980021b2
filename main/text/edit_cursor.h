#pragma once
#include "main/console/system_state.h"

namespace kl {

// The cursor of everything that edits text: a block in overwrite mode, a low bar in
// insert mode (its scan lines depend on the display's character cell).
inline void showEditCursor(SystemState& state, bool overwrite) {
  if (overwrite)
    state.console.setCursorShape(0, 12);
  else if (state.displayType == "COLOR")
    state.console.setCursorShape(5, 7);
  else
    state.console.setCursorShape(11, 13);
  state.console.setCursor(true);
}

}  // namespace kl
