#pragma once
// The report layout of a loaded procedure: the layout lines, the names declared between
// DECLARE OUTPUT FIELDS and END, the field placements that name a declared field, and the
// print sections, each a run of layout lines under a line "." + name.
#include <string>
#include <string_view>
#include <vector>

#include "main/procedures/procedure_file.h"

namespace kl {

struct PrintSection {
  std::string name;   // the header line without its "." and trailing blanks
  int firstLine = 0;  // 1-based layout lines; last < first for an empty section
  int lastLine = 0;
};

struct ReportLayout {
  std::vector<std::string> lines;          // layout line k is lines[k - 1]
  std::vector<std::string> declaredNames;  // in declaration order
  // The placements whose name is declared, in file order; declaredIndex holds the
  // 1-based position of the name among the declared names.
  std::vector<PlacementRecord> placements;
  std::vector<PrintSection> sections;

  // The 1-based section with this name, letter case ignored; 0 when there is none.
  int findSection(std::string_view name) const;
};

// Keeps the placements that name a declared field (exactly, letter case included), pads
// the layout lines they cover to reach past them, and finds the print sections.
ReportLayout buildReportLayout(const ProcedureFile& file, std::vector<std::string> declaredNames);

}  // namespace kl
