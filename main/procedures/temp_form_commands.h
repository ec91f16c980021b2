#pragma once
// Whole record sets: CREATE TEMP AS form (the temporary form takes the form's
// definition), RENAME TEMP AS form (the temporary form's records replace the form's) and
// CLEAR RECORDS FROM name [PRIVATE] (a form's records, the temporary form or the picklist
// removed).
namespace kl {

class ProcedureRun;

void runCreateTemp(ProcedureRun& run);
void runRenameTemp(ProcedureRun& run);
void runClearRecords(ProcedureRun& run);
// The temporary form's files go (at the end of every run), its lock file with them.
void removeTemporaryForm(ProcedureRun& run);

}  // namespace kl
