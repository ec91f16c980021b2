#pragma once
// The report statements; each hands its work to the run's ReportOutput.
namespace kl {

class ProcedureRun;

void runPrint(ProcedureRun& run);
void runLineFeed(ProcedureRun& run);
void runPageFeed(ProcedureRun& run);
void runCharactersPerInch(ProcedureRun& run);
void runOddPagePrint(ProcedureRun& run);
void runEvenPagePrint(ProcedureRun& run);

}  // namespace kl
