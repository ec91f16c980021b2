#pragma once
// IF / ELSE / END IF and DO / LOOP / EXIT DO, and the blocks DO and FOR loops open.
#include <string>

namespace kl {

class ProcedureRun;

void runIf(ProcedureRun& run);
void resumeIf(ProcedureRun& run, const std::string& condition);
// The condition's value as a number: nonzero holds.
void resumeIfWith(ProcedureRun& run, double condition);
void runElse(ProcedureRun& run);
void runEndIf(ProcedureRun& run);

void runDo(ProcedureRun& run);
void runLoop(ProcedureRun& run);
void runExitDo(ProcedureRun& run);

// A DO or FOR block begins: its record copies the DERIVE OFF and INDEX OFF in force.
void openBlock(ProcedureRun& run);
// The innermost block ends: the status display it began ends with it, DERIVE OFF and
// INDEX OFF end unless the enclosing block began under them, and the IFs left open
// inside the block are forgotten.
void endBlock(ProcedureRun& run);

}  // namespace kl
