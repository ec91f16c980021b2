/*
 * Finds the table row for a statement and runs that row's handler. statementKindOf upper-cases the
 * text and tries the rows from the top, and the index it returns is what runStatementKind takes. A
 * handler gets nothing but the ProcedureRun, so whatever it needs of the statement it must read
 * from there.
 */
#include "main/procedures/statement_dispatch.h"

#include <string>

#include "main/procedures/assignment.h"
#include "main/procedures/control_flow.h"
#include "main/procedures/declarations.h"
#include "main/procedures/for_statement.h"
#include "main/procedures/interpreter.h"
#include "main/procedures/loop_traversal.h"
#include "main/procedures/record_commands.h"
#include "main/procedures/report_statements.h"
#include "main/procedures/run_endings.h"
#include "main/procedures/status_display.h"
#include "main/procedures/subindex.h"
#include "main/procedures/temp_form_commands.h"
#include "platform/bytes.h"

namespace kl {

namespace {

using M = StatementMatch;

void listVariables(ProcedureRun& run) { run.requestVariableListing(); }
void externalCommand(ProcedureRun& run) { run.requestExternalCommand(); }

// The order carries meaning. IF X = 1 THEN holds an equals sign, so the keyword rows must come
// before Assignment, and Anything, which takes whatever is left, must stay last. The blank at the
// end of a prefix keeps longer names out: IFFY = 3 does not match the IF row and goes on to the
// assignment test.
const std::vector<StatementKind> kKinds = {
    {{"LIST VARIABLES"}, M::Exact, listVariables},
    {{"LINE FEED"}, M::Exact, runLineFeed},
    {{"RENAME TEMP AS"}, M::Prefix, runRenameTemp},
    {{"CREATE TEMP AS"}, M::Prefix, runCreateTemp},
    {{"CLEAR RECORDS FROM"}, M::Prefix, runClearRecords},
    {{"EXIT PROCEDURE"}, M::Exact, runExitProcedure},
    {{"RECALL INPUT SCREEN"}, M::Exact, runRecallInputScreen},
    {{"RUN "}, M::Prefix, runChain},
    {{"SKIPREC", "SKIP RECORD"}, M::Exact, runSkipRecord},
    {{"SKIPGRP", "SKIP GROUP"}, M::Exact, runSkipGroup},
    {{"SUBINDEX "}, M::Prefix, runSubindex},
    {{"PAGE FEED"}, M::Exact, runPageFeed},
    {{"10 CPI", "12 CPI", "17 CPI"}, M::Exact, runCharactersPerInch},
    {{"COPY ALL FROM"}, M::Prefix, runCopyAllFrom},
    {{"DO"}, M::Exact, runDo},
    {{"LOOP"}, M::Exact, runLoop},
    {{"EXIT DO"}, M::Exact, runExitDo},
    {{"ODD PAGE PRINT", "ODD PAGE PRINT FOR BINDING"}, M::Exact, runOddPagePrint},
    {{"EVEN PAGE PRINT"}, M::Exact, runEvenPagePrint},
    {{"PRINT "}, M::Prefix, runPrint},
    {{"IF "}, M::Prefix, runIf},
    {{"ELSE"}, M::Exact, runElse},
    {{"END IF"}, M::Exact, runEndIf},
    {{"FOR "}, M::Prefix, runFor},
    {{"EXIT FOR"}, M::Exact, runExitFor},
    {{"NEXT"}, M::Exact, runNext},
    {{"DISPLAY STATUS"}, M::Prefix, runDisplayStatus},
    {{"RESET SEQUENCE"}, M::Exact, runResetSequence},
    {{"UPDATE RECORD"}, M::Exact, runUpdateRecord},
    {{"DELETE RECORD", "DELETE RECORDS"}, M::Exact, runDeleteRecord},
    {{"DECLARE VARIABLES"}, M::Exact, runDeclareVariables},
    {{"DECLARE OUTPUT FIELDS"}, M::Exact, skipOutputDeclaration},
    {{}, M::Assignment, runAssignment},
    {{}, M::Anything, externalCommand},
};

bool matches(const StatementKind& kind, const std::string& upper, std::string_view statement, int compiled) {
  switch (kind.match) {
    case M::Exact:
      for (std::string_view k : kind.keywords)
        if (upper == k) return true;
      return false;
    case M::Prefix:
      // A statement shorter than the keyword cannot match, because compare sees only the
      // characters that are there: a bare RUN fails the RUN row, whose keyword ends in a blank.
      for (std::string_view k : kind.keywords)
        if (upper.compare(0, k.size(), k) == 0) return true;
      return false;
    // The flag is asked first, since the text of a prepared assignment has been replaced by its
    // translation and need not pass isAssignment.
    case M::Assignment: return compiled == kPreparedAssignment || isAssignment(statement);
    case M::Anything: return true;
  }
  return false;
}

}  // namespace

const std::vector<StatementKind>& statementKinds() { return kKinds; }

int statementKindOf(std::string_view statement, int compiled) {
  std::string upper = upperCase(statement);
  for (size_t i = 0; i < kKinds.size(); ++i)
    if (matches(kKinds[i], upper, statement, compiled)) return static_cast<int>(i);
  // The last row matches everything, so the loop has already returned; this fallback names the
  // same row.
  return static_cast<int>(kKinds.size()) - 1;
}

// An index outside the table makes at() throw std::out_of_range.
void runStatementKind(int kind, ProcedureRun& run) { kKinds.at(static_cast<size_t>(kind)).run(run); }

}  // namespace kl
