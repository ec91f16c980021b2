#pragma once
// Going through a loop's records: the next record fetched before the body runs again, in
// record order or through the index in the loop's selection mode, the loop's end, and the
// statements that steer it (NEXT, EXIT FOR, SKIP RECORD, SKIP GROUP).
namespace kl {

class ProcedureRun;
struct LoopLevel;

// The current loop's next live record into its fields; past the last one, the loop ends.
void advanceLoop(ProcedureRun& run);
void runNext(ProcedureRun& run);
void runExitFor(ProcedureRun& run);
void runSkipRecord(ProcedureRun& run);
void runSkipGroup(ProcedureRun& run);
// A NEW RECORD loop's record, its derived fields recomputed, goes into the data file and
// the loop ends.
void writeNewRecord(ProcedureRun& run);

// The level's loop ends: the blocks it opened end with it, its parent becomes current,
// and with `jump` the run goes on after its NEXT.
void endLoop(ProcedureRun& run, LoopLevel& level, bool jump);
// EXIT DO: the loops begun inside the innermost DO end first.
void endLoopsInsideDo(ProcedureRun& run);
// With no loop running and no DO open, the loop forms are closed.
void closeLoopFormsWhenIdle(ProcedureRun& run);

}  // namespace kl
