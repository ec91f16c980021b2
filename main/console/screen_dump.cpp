/*
 * Reads the console's cells back as text or attribute numbers, without changing the screen.
 */
#include "main/console/screen_dump.h"

#include "platform/code_page.h"

namespace kl {

std::string screenText(const Console& console, int row, int fromColumn, int toColumn) {
  std::string s;
  for (int c = fromColumn; c <= toColumn; ++c) s += static_cast<char>(console.readCharAt(row, c));
  return s;
}

// Converted only once the row is complete, so columns count cells; a row can take more than 80
// bytes in UTF-8.
std::string screenRow(const Console& console, int row) { return toUtf8(screenText(console, row, 1, kColumns)); }

std::string screenDump(const Console& console) {
  std::string out;
  for (int r = 1; r <= kRows; ++r) out += screenRow(console, r) + "\n";
  return out;
}

std::string attributeDump(const Console& console, int row) {
  std::string out;
  for (int c = 1; c <= kColumns; ++c) {
    // Blanks go between the numbers only, none at the end.
    if (c > 1) out += ' ';
    out += std::to_string(console.readAttributeAt(row, c));
  }
  return out;
}

}  // namespace kl
