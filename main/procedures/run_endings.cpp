/*
 * Ends a run by leaving a request number and, for a chain, the file and title of the next
 * procedure.
 */
#include "main/procedures/run_endings.h"

#include "main/procedures/interpreter.h"
#include "main/procedures/report_output.h"
#include "main/storage/directory_files.h"
#include "platform/bytes.h"

namespace kl {

namespace {

constexpr int kExitProcedure = 1;
constexpr int kChain = 2;
constexpr int kRecallBase = 5;

}  // namespace

// The procedure is found by its title, letter case ignored.
void runChain(ProcedureRun& run) {
  // The report is finished before the lookup, so this happens even when the title turns out to be
  // unknown.
  run.output().finish(run);
  std::string title = trim(run.statement().substr(4));
  std::optional<ProcedureDirectoryEntry> entry = findProcedure(run.system().files, title);
  if (!entry) {
    run.fail("Unknown procedure name !");
    return;
  }
  RunState& s = run.state();
  s.chainedFile = entry->fileName;
  s.chainedTitle = padText(entry->title, kTitleLength);
  run.endWithRequest(kChain);
}

void runExitProcedure(ProcedureRun& run) {
  run.state().destination = kOutputToDisk;
  run.endWithRequest(kExitProcedure);
}

void runRecallInputScreen(ProcedureRun& run) {
  RunState& s = run.state();
  // Read before the reset below; a destination of 2, for example, gives request 7.
  int request = kRecallBase + s.destination;
  s.destination = kOutputToDisk;
  run.endWithRequest(request);
}

}  // namespace kl
