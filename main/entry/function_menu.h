#pragma once
// The F1 function menu of the form screens: the keys of the screen listed by what they
// do, with auto-dial and the spelling checker. The choice comes back as the key it stands
// for, for the screen to handle as if it had been pressed.
#include <optional>
#include <string>

namespace kl {

struct SystemState;

// The key of the chosen function (F2..F12, or Ctrl+D for auto-dial); nothing when the
// menu was left or the spelling check was asked for (the request is set for the editor).
std::optional<std::string> functionMenuKey(SystemState& state);

}  // namespace kl
