#pragma once
// "Import": the menu of the four import kinds, the dBASE list behind its first entry (the
// structure report and the dBASE import), and the structure report itself.
#include <functional>
#include <string>

#include "main/storage/form_storage.h"

namespace kl {

struct SystemState;

// Shows a text file until Esc (the output viewer).
using ImportViewer = std::function<void(SystemState&, const std::string& file, const std::string& title)>;

// Until Esc on the menu. viewer: shows TEMP.R; without one the report is written only.
void importMenu(SystemState& state, FormStorage& storage, const ImportViewer& viewer);

// Asks for a dBASE file's name (row 16), writes its structure report TEMP.R and shows it,
// until Esc; a file that is no dBASE file gets "Not a .DBF format file !".
void dbaseStructureReport(SystemState& state, const ImportViewer& viewer);

}  // namespace kl
