#pragma once
// The statements on the current record of the current loop: UPDATE RECORD, DELETE
// RECORD(S), COPY ALL FROM and RESET SEQUENCE. Outside a loop they do nothing.
namespace kl {

class ProcedureRun;

void runUpdateRecord(ProcedureRun& run);
void runDeleteRecord(ProcedureRun& run);
void runCopyAllFrom(ProcedureRun& run);
void runResetSequence(ProcedureRun& run);

}  // namespace kl
