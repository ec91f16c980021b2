#pragma once
// "List File Names": the forms of BASE.DIR or the procedures of PROC.DIR, numbered with
// their titles and file names, written to the listing file FORMS.R<terminal> and shown in
// the output viewer, or also printed.
#include <string>

#include "main/shell/subsystem_actions.h"

namespace kl {

struct SystemState;

// The listing file of this terminal.
std::string fileNameListingFile(const SystemState& state);

// The action: two lists (what, and where to), then the listing. A missing or empty
// directory file lists nothing and shows nothing.
void listFileNames(SystemState& state, const OutputViewer& viewer);

}  // namespace kl
