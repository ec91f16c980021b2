#pragma once
// A stored field value carried over to a field of another type or length, as a user
// would expect it: texts keep their text (cut to the new length), numbers their value
// (a fraction rounded for an INTEGER field), a number becomes its written text and a text
// that reads as a number becomes that number. What cannot be carried over is left blank.
#include <string>
#include <string_view>

#include "tools/kldesign/record_cells.h"

namespace kl::design {

enum class Carried {
  Unchanged,  // the value means what it meant
  Cut,        // a text lost characters or lines at its end
  Rounded,    // a number lost its fraction
  Blank,      // impossible: the field is left blank
};

struct ConvertedValue {
  std::string stored;  // exactly to.length bytes
  Carried carried = Carried::Unchanged;
};

// stored: the from.length bytes of the old value.
ConvertedValue convertValue(std::string_view stored, const CellFormat& from, const CellFormat& to);

// The blank value of a field: blanks of its length (8 for a number).
std::string blankStored(const CellFormat& format);

}  // namespace kl::design
