/*
 * Each function takes what it needs from the statement text, moves the run on with next() and then
 * calls the output. The order matters: the text must be read while its statement is current, and a
 * jump made by the output must come after the normal step.
 */
#include "main/procedures/report_statements.h"

#include "main/formula/number_text.h"
#include "main/procedures/interpreter.h"
#include "main/procedures/report_output.h"
#include "platform/bytes.h"

namespace kl {

void runPrint(ProcedureRun& run) {
  // Skips "PRINT ", so "PRINT Totals" looks for "Totals"; an unknown name gives 0.
  int section = run.state().layout.findSection(trim(run.statement().substr(6)));
  run.next();
  run.output().print(run, section);
}

void runLineFeed(ProcedureRun& run) {
  run.next();
  run.output().lineFeed(run);
}

void runPageFeed(ProcedureRun& run) {
  run.next();
  run.output().pageFeed(run);
}

void runCharactersPerInch(ProcedureRun& run) {
  int cpi = static_cast<int>(numericValue(run.statement().substr(0, 2)));
  run.next();
  run.output().charactersPerInch(run, cpi);
}

void runOddPagePrint(ProcedureRun& run) {
  bool forBinding = upperCase(run.statement()) == "ODD PAGE PRINT FOR BINDING";
  run.next();
  run.output().oddPagePrint(run, forBinding);
}

void runEvenPagePrint(ProcedureRun& run) {
  run.next();
  run.output().evenPagePrint(run);
}

}  // namespace kl
