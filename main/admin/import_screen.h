#pragma once
// The screens of "Import": the input screen the four writing imports share (the target
// form from BASE.DIR, the source file, append or replace, and for the fixed-length import
// the bytes to skip), the progress box, and the messages of the import's end.
#include <string>
#include <string_view>
#include <vector>

#include "main/admin/import_run.h"

namespace kl {

struct SystemState;

inline constexpr std::string_view kNotDbaseMessage = "Not a .DBF format file !";

// A message of one row in a box over rows 19 to 21 (two rows: 18 to 21), with a beep, for
// a while; the screen under it is put back.
void importNotice(SystemState& state, const std::vector<std::string>& rows, int milliseconds);

// Does the source exist and hold a byte? When not, the message is shown (the caller then
// lets the user edit the name again). Nothing is created.
bool checkSourceFile(SystemState& state, std::string_view path);

// The input screen, then the import, until the import has run or the user leaves with Esc.
void runImportScreen(SystemState& state, FormStorage& storage, ImportKind kind);

}  // namespace kl
