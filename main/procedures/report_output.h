#pragma once
// Where a run's report goes: the output file, the screen window of the run and the
// printer. The interpreter calls this object for every report statement and at the start
// and end of a run; ProcedureReport (procedure_report.h) implements it over the report
// writer.
//
// Before any statement method is called the program counter has moved on to the next
// statement; a method may jump elsewhere (run.jumpTo), stop the run with an error
// (run.fail) or stop it quietly (run.stopQuietly).
#include <memory>
#include <string_view>

namespace kl {

class ProcedureRun;
struct SystemState;

class ReportOutput {
 public:
  virtual ~ReportOutput() = default;

  // Start of a run: "Page Number" and "Bottom Margin", the output file, the printer.
  virtual void startRun(ProcedureRun& run) = 0;
  // PRINT name: section is the 1-based print section, 0 when the layout has none of
  // that name.
  virtual void print(ProcedureRun& run, int section) = 0;
  virtual void lineFeed(ProcedureRun& run) = 0;
  virtual void pageFeed(ProcedureRun& run) = 0;
  virtual void charactersPerInch(ProcedureRun& run, int cpi) = 0;  // 10, 12 or 17
  virtual void oddPagePrint(ProcedureRun& run, bool forBinding) = 0;
  virtual void evenPagePrint(ProcedureRun& run) = 0;
  // A printer command of the external-command table (BOLD ON, 8 LPI, LANDSCAPE ...),
  // upper-cased and right-trimmed.
  virtual void printerCommand(ProcedureRun& run, std::string_view command) = 0;
  // "Output" was assigned: the run's destination has changed.
  virtual void destinationChanged(ProcedureRun& run) = 0;
  // The statements have all run, or RUN chains to another procedure.
  virtual void finish(ProcedureRun& run) = 0;
  // The user stopped the run while it was paused: a form feed for the printer.
  virtual void abandon(ProcedureRun& run) = 0;
  // Every end of a run: all files closed.
  virtual void close(ProcedureRun& run) = 0;
};

}  // namespace kl
