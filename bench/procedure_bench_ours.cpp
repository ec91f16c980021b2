// The workloads as procedures: a form BENCH (title Bench) with NAME (TEXT 20) and AMOUNT
// (FLOATING PT), both indexed, filled through the form storage, then each workload one
// procedure run as "Run Procedure" runs it, on a headless terminal.
#include "bench/procedure_bench.h"
#include "main/console/system_state.h"
#include "main/formula/function_names.h"
#include "main/procedures/interpreter_session.h"
#include "main/procedures/procedure_file.h"
#include "main/storage/directory_files.h"
#include "main/storage/field_values.h"
#include "main/storage/form_records.h"
#include "main/storage/form_storage.h"
#include "platform/bytes.h"
#include "platform/headless_terminal.h"
#include "platform/posix_file_system.h"
#include "tests/storage/storage_fixtures.h"
#include "tests/support/storage_report_log.h"

namespace kl::bench::procedures {

namespace {

// Loads the records outside any timed section. The definition has to be on disk before it is read
// back, and the index store and record access made here are local, gone before the procedures open
// their own.
void fillForm(FileSystem& files, StorageReport& report, const Dataset& rows) {
  testing::DefinitionSpec definition;
  definition.title = "Bench";
  definition.fields = {{.name = "NAME", .length = 20, .indexed = "Yes"},
                       {.name = "AMOUNT", .type = "FLOATING PT", .length = 8, .indexed = "Yes"}};
  files.writeWholeFile("BENCH.DEF", definition.bytes());
  files.writeWholeFile("BASE.DIR", FormDirectoryEntry{"Bench", "", "BENCH"}.toBytes());
  FormDefinition form = *FormDefinition::read(files, "", "BENCH", FormLoadSettings{}).form;
  IndexStore indexes(files, report);
  FormRecords records(files, form, indexes);
  IndexBatch batch(indexes);
  Record r = blankRecord(form);
  for (size_t i = 0; i < rows.names.size(); ++i) {
    // The two lists count differently: NAME is values[0] but fields[1], and AMOUNT is values[1].
    r.values = {textValue(rows.names[i], form.fields[1]), numberValue(rows.amounts[i])};
    records.appendRecord(r);
  }
}

// Runs the statements as a procedure; the time it took, and the number variable RESULT.
std::pair<double, double> runStatements(SystemState& state, FormStorage& storage,
                                        const std::vector<std::string>& statements) {
  ProcedureFile file;
  file.statements = statements;
  file.destination = kOutputToDisk;
  file.title = "Bench";
  state.files.writeWholeFile("BENCH.PRO", procedureFileBytes(file));
  // The clock starts once the procedure file is written, so the time covers setting up the session
  // and running it.
  double start = now();
  InterpreterSession session(state, storage, {"BENCH", "Bench", kOutputToDisk, false}, {});
  session.inputScreen(state, false);
  // Drives the session until it asks for nothing more. A step leaves its request in pendingAction,
  // which is served here before the next step. The request is cleared before each step, since
  // otherwise an old one would be served again and the loop would not see None, its only way out.
  for (;;) {
    state.pendingAction = PendingAction::None;
    session.step(state);
    if (state.pendingAction == PendingAction::EvaluateFormula)
      session.evaluateFormula(state);
    else if (state.pendingAction == PendingAction::ExternalCommand)
      session.runExternalCommand(state);
    else if (state.pendingAction == PendingAction::None)
      break;
  }
  double seconds = now() - start;
  // Checked before RESULT is read, so a run that failed halfway cannot pass as a measurement.
  if (session.end().failed()) throw std::runtime_error("the procedure failed: " + session.end().errorMessage);
  const RunFields& fields = session.run().state().fields;
  // An index of 0 means there is no such variable. The update and delete procedures declare none,
  // so they get 0 here and their callers use the time alone.
  int result = fields.find("RESULT");
  return {seconds, result ? fields.number(result).value_or(0) : 0};
}

// The sum of the live records' amounts and the number of deleted records.
std::pair<double, int> dataFileTotals(FileSystem& files) {
  // Checks the outcome from the stored records instead of trusting the procedure. Record numbers
  // start at 1 and include deleted records, whose status tells them apart. Amounts 5, 7 and 3 with
  // the second deleted give a sum of 8 and a count of 1.
  FormDefinition form = *FormDefinition::read(files, "", "BENCH", FormLoadSettings{}).form;
  testing::StorageReportLog report;
  IndexStore indexes(files, report);
  FormRecords records(files, form, indexes);
  double sum = 0;
  int deleted = 0;
  Record r;
  for (int32_t n = 1; n <= records.recordCount(); ++n) {
    char status = records.readRecord(n, r);
    if (status == kDeletedRecord) ++deleted;
    if (status == kLiveRecord) sum += storedNumber(r.values[1]).value_or(0);
  }
  return {sum, deleted};
}

}  // namespace

// The order matters: the sum and the lookups must see the original data, the update changes every
// amount, and the deletes come last so that the other loops meet all n records. The record counts
// are set to n and not counted by the procedures, so the checksums alone show whether the work was
// done.
Results runProcedures(const Dataset& rows, const std::string& directory) {
  PosixFileSystem files(directory, {});
  testing::StorageReportLog report;
  fillForm(files, report, rows);
  HeadlessTerminal terminal;
  SystemState state(terminal, files);
  state.functionNames = builtInFunctionNames();
  FormStorage storage(files, report);
  const int64_t n = static_cast<int64_t>(rows.names.size());
  const std::string declare = "DECLARE VARIABLES", result = "  RESULT AS NUMBER", end = "END";
  Results out;

  auto [sumSeconds, sum] =
      runStatements(state, storage,
                    {declare, result, end, "FOR Bench WITH NAME IN ORDER", "  RESULT = RESULT + BENCH.AMOUNT", "NEXT"});
  out.sumInOrder = {n, sumSeconds, sum};

  // The outer loop supplies each name under the alias KEY and the inner one looks it up, adding
  // the number of the record found. For repeated names this equals the SQLite total only if UNIQUE
  // yields the lowest record number, as the query there does.
  auto [lookupSeconds, found] =
      runStatements(state, storage,
                    {declare, result, end, "FOR Bench ALIAS KEY", "  FOR Bench WITH NAME = KEY.NAME UNIQUE",
                     "    RESULT = RESULT + BENCH.RECORD NUMBER", "  NEXT", "NEXT"});
  out.uniqueLookups = {n, lookupSeconds, found};

  double updateSeconds =
      runStatements(state, storage, {"FOR Bench", "  BENCH.AMOUNT = BENCH.AMOUNT + 1", "  UPDATE RECORD", "NEXT"})
          .first;
  // The file is totalled after the clock has stopped. Each amount grew by 1, so three records
  // totalling 60 must now give 63.
  out.updateIndexed = {n, updateSeconds, dataFileTotals(files).first};

  double deleteSeconds =
      runStatements(state, storage, {"FOR Bench", "  IF Mod(BENCH.RECORD NUMBER, 10) = 0 THEN DELETE RECORD", "NEXT"})
          .first;
  // The rate is over all n records because the loop tests every one; the checksum is the number
  // deleted, 2 for 25 records.
  out.deleteTenth = {n, deleteSeconds, static_cast<double>(dataFileTotals(files).second)};
  return out;
}

}  // namespace kl::bench::procedures
