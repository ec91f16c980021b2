#pragma once
// Refusing a title that a directory file already lists.
#include <string_view>

namespace kl {

struct SystemState;

// True when an entry of the directory file already has this title (letter case and
// trailing blanks ignored); the user is told so on row 25 for 3 seconds, with a beep, and
// the caller asks again.
bool isDuplicateTitle(SystemState& state, std::string_view directoryFile, std::string_view title, int recordLength);

}  // namespace kl
