#pragma once
// The report of a procedure run, through the report writer: PRINT makes the lines of a
// print section from the run's fields and variables, the report statements and the
// printer commands go to the writer, and the page accounting keeps the run's "Page
// Number" and "Bottom Margin" current.
#include <memory>

#include "main/procedures/report_output.h"
#include "main/report/report_writer.h"

namespace kl {

class ProcedureReport : public ReportOutput {
 public:
  explicit ProcedureReport(SystemState& state) : state_(state), context_(*this) {}

  void startRun(ProcedureRun& run) override;
  void print(ProcedureRun& run, int section) override;
  void lineFeed(ProcedureRun& run) override;
  void pageFeed(ProcedureRun& run) override;
  void charactersPerInch(ProcedureRun& run, int cpi) override;
  void oddPagePrint(ProcedureRun& run, bool forBinding) override;
  void evenPagePrint(ProcedureRun& run) override;
  void printerCommand(ProcedureRun& run, std::string_view command) override;
  void destinationChanged(ProcedureRun& run) override;
  void finish(ProcedureRun& run) override;
  void abandon(ProcedureRun& run) override;
  void close(ProcedureRun& run) override;

 private:
  // The run's variables and switches as the writer sees them.
  class RunContext : public ReportContext {
   public:
    explicit RunContext(ProcedureReport& report) : report_(report) {}
    double pageNumber() const override;
    void setPageNumber(double page) override;
    void setBottomMargin(double inches) override;
    bool escapeOn() const override;
    int pauseMode() const override;
    void setPauseMode(int mode) override;

   private:
    ProcedureReport& report_;
  };

  SystemState& state_;
  RunContext context_;
  ProcedureRun* run_ = nullptr;  // the run being printed
  std::unique_ptr<ReportWriter> writer_;
};

}  // namespace kl
