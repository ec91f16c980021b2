/*
 * Sets up what the report tests print with: shipped printer definitions, a blank terminal settings
 * file and an LPT1 that writes into the test's own directory.
 */
#include "tests/report/report_fixture.h"

#include "main/console/settings_file.h"
#include "main/shell/configuration.h"
#include "tests/support/shipped_files.h"

namespace kl::testing {

// The port's value is built from the path of sys's directory, so sys must stay declared ahead of
// lpt1.
ReportFixture::ReportFixture() : lpt1("KL_LPT1", (sys.dir.path() + "/" + kPrinterFile).c_str()) {
  sys.dir.write("KL.PRS", shippedFile("KL.PRS"));
  sys.dir.write("KL.C1", std::string(kConfigFileLength, '\0'));
  usePrinter({});
}

void ReportFixture::usePrinter(const PrinterSettings& s) {
  SystemState& state = sys.state;
  writeConfig(state, config::printerType, s.type);
  writeConfig(state, config::printerPort, s.port);
  writeConfig(state, config::pageLength, s.pageLength);
  writeConfig(state, config::bottomMargin, s.bottomMargin);
  writeConfig(state, config::paperFeed, s.handFed ? 2 : 1);
  writeConfig(state, config::topMargin, s.topMargin);
  writeConfig(state, config::paperWidth, s.landscapeHeight);
}

// A missing printer file counts as nothing printed, so tests can compare with an empty string.
std::string ReportFixture::printed() const { return sys.dir.exists(kPrinterFile) ? sys.dir.read(kPrinterFile) : ""; }

ReportLine plainLine(const std::string& text) { return {text}; }

}  // namespace kl::testing
