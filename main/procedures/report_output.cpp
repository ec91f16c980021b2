/*
 * Lets a run without report output start, but makes its print, feed, pitch, pass and
 * printer-command calls end in failNotAvailable.
 */
#include "main/procedures/report_output.h"

#include "main/procedures/interpreter.h"

namespace kl {

void AbsentReportOutput::startRun(ProcedureRun& run) {
  RunFields& fields = run.fields();
  // The variable gets its first page number although no page is made, so a formula can still read
  // it.
  fields.setNumber(fields.system.pageNumber, 1);
}

void AbsentReportOutput::print(ProcedureRun& run, int) { run.failNotAvailable(); }
void AbsentReportOutput::lineFeed(ProcedureRun& run) { run.failNotAvailable(); }
void AbsentReportOutput::pageFeed(ProcedureRun& run) { run.failNotAvailable(); }
void AbsentReportOutput::charactersPerInch(ProcedureRun& run, int) { run.failNotAvailable(); }
void AbsentReportOutput::oddPagePrint(ProcedureRun& run, bool) { run.failNotAvailable(); }
void AbsentReportOutput::evenPagePrint(ProcedureRun& run) { run.failNotAvailable(); }
void AbsentReportOutput::printerCommand(ProcedureRun& run, std::string_view) { run.failNotAvailable(); }

}  // namespace kl
