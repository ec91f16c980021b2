#pragma once
// The password field of the log-in prompt.
#include <string>

namespace kl {

struct SystemState;

// Edits the text (its length is the field width) at row and column in the colour, in the
// line editor's mode ("C" shows one "*" per character). Returns the text without leading
// blanks, padded to the width; state.lastKey holds the key that ended editing.
std::string editPasswordField(SystemState& state, int row, int column, int colour, const std::string& text,
                              const std::string& mode);

}  // namespace kl
