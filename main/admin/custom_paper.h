#pragma once
// A paper size of the user's own: its length in sixths of an inch and its width in
// inches, edited in a box at the foot of the screen.
#include <optional>

#include "main/admin/number_editors.h"
#include "main/admin/paper_dialog.h"

namespace kl {

struct SystemState;

// Starts from the size in force; a length below 6 lines is refused with a beep and 66
// offered again. Nothing after Esc.
std::optional<PaperSize> editCustomPaper(SystemState& state, PaperSize current, const NumberEditors& editors);

}  // namespace kl
