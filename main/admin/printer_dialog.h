#pragma once
// The printer and paper set-up of "Configure Terminal": lists whose choices are written
// into this terminal's settings file for the printing of reports.
#include <string>
#include <vector>

namespace kl {

struct SystemState;

// Printer type, port, bottom margin, carriage and top margin. The last item of the first
// list leaves everything as it was.
void printerDialog(SystemState& state);

// The printer list: the ten types of the printer definition file by name, as
// "1   " + the name in 20 characters, and the item that leaves the dialog.
std::vector<std::string> printerItems(SystemState& state, const std::vector<std::string>& texts);

// The item texts of the margin lists: bottom margin b = 1..6, and for bottom margin b
// the 7 - b top-margin items (item i stands for a top margin of i - 1 lines).
std::vector<std::string> bottomMarginItems(const std::vector<std::string>& texts);
std::vector<std::string> topMarginItems(const std::vector<std::string>& texts, int bottomMargin);

}  // namespace kl
