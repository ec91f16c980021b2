#pragma once
// DISPLAY STATUS item + item ...: a one-line box that shows texts and values while a run
// goes on. The block in which it was first shown owns it; it goes when that block ends.
namespace kl {

class ProcedureRun;

void runDisplayStatus(ProcedureRun& run);
// The box goes and what it covered comes back.
void endStatusDisplay(ProcedureRun& run);

}  // namespace kl
