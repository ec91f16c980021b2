#pragma once
// Picking a form or a procedure by title.
#include <optional>
#include <string_view>

namespace kl {

struct SystemState;

// Lists the titles of BASE.DIR or PROC.DIR (each line its position, padded to four
// characters, and the title) in a choice list at row 4, right-aligned at column 75,
// with the highlight on the entry chosen last time from the same file (the first at
// first). Returns the chosen position, or nothing after Esc or for another file.
// The rows the list covers (3 to 25) are put back afterwards.
std::optional<int> chooseDirectoryEntry(SystemState& state, std::string_view directoryFile);

}  // namespace kl
