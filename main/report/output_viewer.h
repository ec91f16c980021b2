#pragma once
// The output viewer: a text file on rows 3 to 24, paged and scrolled both ways, searched
// without regard to case across the whole file, and printed with F10. It shows procedure
// output, "Last Output", the variable listing and the file name listing.
#include <string>

#include "main/shell/subsystem_actions.h"

namespace kl {

struct SystemState;

// Shows the file (a DOS name in the data directory) until Esc; a missing file shows as
// one without lines.
void showOutputFile(SystemState& state, const std::string& file);
// The viewer as the menu loop and procedure runs call it, by file and title.
OutputViewer outputViewer();

}  // namespace kl
