#pragma once
// Key scripts for the headless terminal: plain characters stand for themselves, and
// braces name other keys and pauses: "abc{Enter}{F1}{Shift+Right}{Ctrl+S}{Alt+X}{wait 200}".
// "{{" is a literal brace. Characters are code page 437 bytes; UTF-8 in the script is mapped.
#include <string_view>
#include <variant>
#include <vector>

#include "platform/keys.h"

namespace kl {

struct WaitStep {
  int milliseconds = 0;
};
using ScriptStep = std::variant<KeyEvent, WaitStep>;

// Throws std::invalid_argument for an unknown key name.
std::vector<ScriptStep> parseKeyScript(std::string_view script);

}  // namespace kl
