#pragma once
// Values of initial records in sources, and of data file dumps: one row per record, the
// values separated by "|", each written as its field type reads best.
#include <string>
#include <string_view>
#include <vector>

#include "tools/kldesign/field_types.h"

namespace kl::design {

// What a value needs to know about its field.
struct CellFormat {
  FieldType type = FieldType::Text;
  int length = 0;    // bytes in the record
  int width = 0;     // screen width (a TEXT BLOCK's line width)
  int decimals = 0;  // FIXED POINT places
};

// The raw cells of a row, split at each "|" that is not escaped or quoted.
std::vector<std::string> splitCells(std::string_view row);

// The stored bytes (exactly format.length of them) for a written cell; on failure an
// empty result and the reason in error.
std::string storedValue(std::string_view cell, const CellFormat& format, std::string& error);

// The cell that storedValue turns back into exactly these bytes. first: the row's first
// cell, which must not look like a comment or a deleted-row mark.
std::string cellText(std::string_view stored, const CellFormat& format, bool first);

inline constexpr std::string_view kDeletedRowMark = "deleted:";

// The lines of a stored text value, trailing blanks removed: a TEXT BLOCK's slices of its
// width (without the empty ones at the end), any other text one line.
std::vector<std::string> textLines(std::string_view stored, const CellFormat& format);

// A number as a row writes it for its field type: INTEGER a whole number, FIXED POINT
// with its decimals, DATE YYYY-MM-DD, TIME HH:MM:SS; a value the type cannot show that
// way (a fraction in an INTEGER field, a date out of range) as the shortest decimal text.
std::string writtenNumber(double value, const CellFormat& format);

// Date numbers (1 = 1 January 1981) and time numbers (seconds since midnight) as written.
bool parseIsoDate(std::string_view text, double& number);
std::string isoDate(int number);
bool parseClockTime(std::string_view text, double& number);
std::string clockTime(int seconds);

// Text with "|", "\\", the double quote and control bytes escaped for a cell.
std::string escapeCellText(std::string_view text);

// The shortest decimal text that reads back as exactly this double.
std::string shortestNumber(double value);

}  // namespace kl::design
