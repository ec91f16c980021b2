#pragma once
// The paper set-up of "Configure Terminal": the paper size (ten named sizes, or a length
// and width of the user's own) and the paper feed, written into this terminal's settings
// file for the printing of reports.
#include <string>
#include <vector>

#include "main/admin/number_editors.h"

namespace kl {

struct SystemState;

struct PaperSize {
  int length;    // lines at 6 lines per inch
  double width;  // inches
};

// The sizes of the paper items 1 to 10.
PaperSize paperSizeOf(int item);

// The paper list: items 1 to 10 of the message file and "11  Other                ".
std::vector<std::string> paperItems(const std::vector<std::string>& texts);

// Esc on the paper list leaves everything as it was, Esc on the feed list keeps the feed.
void paperDialog(SystemState& state, const NumberEditors& editors);

}  // namespace kl
