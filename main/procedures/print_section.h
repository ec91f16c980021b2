#pragma once
// The lines one PRINT makes of a print section: each layout line of the section with the
// values of the field placements that cover it, formatted by the type of the field or
// variable they name. Placements are applied from the last to the first, so where two
// cover the same columns the one earlier in the file wins.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "main/procedures/procedure_file.h"
#include "main/report/report_writer.h"

namespace kl {

struct Settings;

// A field or variable as the run's field table holds it; the table does not change while
// a section prints, so the value is seen where it stands.
struct PrintValue {
  std::string_view typeName;  // its display type: "TEXT", "INTEGER", "TEXT BLOCK" ...
  std::string_view stored;    // its text, or the 8 bytes of its number (8 blanks when blank)
};
// The entry of this name (letter case ignored); nothing when there is none, which
// prints as blanks.
using PrintValueLookup = std::function<std::optional<PrintValue>(std::string_view name)>;

struct PrintSectionSource {
  const std::vector<std::string>* layoutLines;  // layout line k is (*layoutLines)[k - 1]
  const std::vector<PlacementRecord>* placements;
  int firstLine = 0;  // the section's layout lines
  int lastLine = -1;
};

// Underline mode: the printer's version of a line has these codes around the non-blank
// part of every value.
struct UnderlineCodes {
  bool on = false;
  std::string_view start{}, end{};
};

// Hands each line to print as soon as it is made; false when print stops the section.
bool printSectionLines(const PrintSectionSource& source, const PrintValueLookup& lookup, const Settings& settings,
                       const UnderlineCodes& underline, const std::function<bool(const ReportLine&)>& print);

// A value as a placement of the type shows it: texts cut or padded to the width, numbers,
// dates and times in their formats (before the placement's trim).
std::string placementText(const PlacementRecord& placement, const PrintValue& value, const Settings& settings);

}  // namespace kl
