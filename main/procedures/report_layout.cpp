/*
 * Turns the raw lines and placements of a procedure file into the layout that PRINT works from.
 * Placements with an undeclared name are dropped, the others get their index and widen the lines
 * they cover, and the sections are then cut at the header lines.
 */
#include "main/procedures/report_layout.h"

#include <algorithm>

#include "platform/bytes.h"

namespace kl {

namespace {

// A placement covers its line and the height - 1 lines below it.
void padCoveredLines(std::vector<std::string>& lines, const PlacementRecord& p) {
  if (p.column < 1 || p.displayWidth < 1 || p.line < 1) return;
  // Column 5 with width 10 covers columns 5 to 14 and gives 15, one character past the placement.
  size_t wanted = static_cast<size_t>(p.column) + static_cast<size_t>(p.displayWidth);
  // A placement that reaches below the layout is cut off at the last line, and a height of 0
  // counts as 1.
  int last = std::min(static_cast<int>(lines.size()), p.line + std::max(p.height, 1) - 1);
  for (int line = p.line; line <= last; ++line) {
    std::string& text = lines[static_cast<size_t>(line) - 1];
    if (text.size() < wanted) text.resize(wanted, ' ');
  }
}

std::vector<PrintSection> findSections(const std::vector<std::string>& lines) {
  std::vector<PrintSection> sections;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty() || lines[i][0] != '.') continue;
    if (!sections.empty()) sections.back().lastLine = static_cast<int>(i);
    int line = static_cast<int>(i) + 1;
    sections.push_back({trimRight(lines[i].substr(1)), line + 1, static_cast<int>(lines.size())});
  }
  return sections;
}

}  // namespace

int ReportLayout::findSection(std::string_view name) const {
  std::string wanted = upperCase(trimRight(name));
  // When two sections share a name, the first one is found.
  for (size_t i = 0; i < sections.size(); ++i)
    if (upperCase(sections[i].name) == wanted) return static_cast<int>(i) + 1;
  return 0;
}

ReportLayout buildReportLayout(const ProcedureFile& file, std::vector<std::string> declaredNames) {
  ReportLayout layout;
  layout.declaredNames = std::move(declaredNames);
  layout.lines = file.layoutLines;
  for (PlacementRecord p : file.placements) {
    std::string name = trimRight(p.name);
    auto declared = std::find(layout.declaredNames.begin(), layout.declaredNames.end(), name);
    if (declared == layout.declaredNames.end()) continue;
    p.declaredIndex = static_cast<int>(declared - layout.declaredNames.begin()) + 1;
    padCoveredLines(layout.lines, p);
    layout.placements.push_back(std::move(p));
  }
  layout.sections = findSections(layout.lines);
  return layout;
}

}  // namespace kl
