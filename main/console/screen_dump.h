#pragma once
// The screen as text, for tests and diagnostics.
#include <string>

#include "main/console/console.h"

namespace kl {

// Row 1..25 as UTF-8 text (trailing blanks kept).
std::string screenRow(const Console& console, int row);
// Columns from..to of a row, as code page 437 bytes.
std::string screenText(const Console& console, int row, int fromColumn, int toColumn);
// The whole screen as UTF-8, one line per row.
std::string screenDump(const Console& console);
// Attributes of a row as numbers separated by blanks.
std::string attributeDump(const Console& console, int row);

}  // namespace kl
