#pragma once
// A data directory with the shipped printer definitions, this terminal's printer settings
// and LPT1 going to a file, and a run whose page variables and switches are plain values.
#include <string>
#include <vector>

#include "main/report/printer_settings.h"
#include "main/report/report_writer.h"
#include "tests/support/environment_setting.h"
#include "tests/support/headless_system.h"

namespace kl::testing {

class PlainReportContext : public ReportContext {
 public:
  double pageNumber() const override { return page; }
  void setPageNumber(double p) override { page = p; }
  void setBottomMargin(double inches) override { bottomMargin = inches; }
  bool escapeOn() const override { return escape; }
  int pauseMode() const override { return pause; }
  void setPauseMode(int mode) override { pause = mode; }

  double page = 0;
  double bottomMargin = -1;
  bool escape = false;
  int pause = 0;
};

class ReportFixture {
 public:
  ReportFixture();
  // Writes the settings into KL.C1.
  void usePrinter(const PrinterSettings& settings);
  // What LPT1 has received.
  std::string printed() const;

  HeadlessSystem sys;
  EnvironmentSetting lpt1;
};

// A report line the printer gets as it is.
ReportLine plainLine(const std::string& text);

inline constexpr const char* kPrinterFile = "PRINTER.OUT";

}  // namespace kl::testing
