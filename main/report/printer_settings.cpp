#include "main/report/printer_settings.h"

#include <algorithm>
#include <cmath>

#include "main/shell/configuration.h"

namespace kl {

PrinterSettings readPrinterSettings(SystemState& state) {
  PrinterSettings s;
  s.type = readConfig(state, config::printerType);
  s.port = readConfig(state, config::printerPort);
  s.pageLength = readConfig(state, config::pageLength);
  s.bottomMargin = std::max(0, readConfig(state, config::bottomMargin));
  s.handFed = readConfig(state, config::paperFeed) == 2;
  s.topMargin = std::max(0, readConfig(state, config::topMargin));
  double height = readConfig(state, config::paperWidth);
  // Kept to sizes of paper, so that the landscape page length stays a number of lines.
  s.landscapeHeight = std::isfinite(height) ? std::clamp(height, 0.0, 1000.0) : 0;
  return s;
}

}  // namespace kl
