#pragma once
// The statements that end a run with a request to the menu loop: RUN (chain to another
// procedure), EXIT PROCEDURE and RECALL INPUT SCREEN.
namespace kl {

class ProcedureRun;

void runChain(ProcedureRun& run);
void runExitProcedure(ProcedureRun& run);
void runRecallInputScreen(ProcedureRun& run);

}  // namespace kl
