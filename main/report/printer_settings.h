#pragma once
// The printer and paper this workplace prints on, as the terminal settings store them.
namespace kl {

struct SystemState;

struct PrinterSettings {
  int type = 1;                // a record of the printer definition file
  int port = 1;                // 1 LPT1, 2 LPT2
  int pageLength = 66;         // lines at 6 lines per inch
  int bottomMargin = 0;        // lines
  bool handFed = false;        // single sheets fed by hand
  int topMargin = 0;           // lines
  double landscapeHeight = 0;  // inches: the paper's width, the page height in landscape
};

// Read afresh from the terminal's configuration file. Margins below 0 count as 0, and a
// landscape height that is no number counts as 0.
PrinterSettings readPrinterSettings(SystemState& state);

}  // namespace kl
