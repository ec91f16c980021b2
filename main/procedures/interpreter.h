#pragma once
// The procedure interpreter: a resumable step machine. The menu loop calls step(); a step
// runs statements until it needs a service from outside (a formula evaluated, an external
// command run, the variables listed), the run ends, or an error stops it, and returns with
// the pending action set. The caller serves the request, hands the answer to one of the
// resume calls and steps again; the run goes on exactly where it stopped.
//
// Where the later parts plug in:
// - Statements: the dispatch table in statement_dispatch.cpp, one row per statement in
//   the order the rows are tried. The report statements (PRINT, LINE FEED, PAGE FEED,
//   10/12/17 CPI, ODD and EVEN PAGE PRINT) call the run's ReportOutput (report_output.h);
//   ProcedureReport (procedure_report.h) implements that interface over the report writer;
//   the session makes one unless InterpreterParts::reportOutput (interpreter_session.h)
//   gives another.
// - External commands: every statement the table does not know goes to the session's
//   ExternalCommands (external_commands.h), rows tried in the order they were added;
//   standardExternalCommands() lists them all, rows not built yet stopping the run with
//   a message that names the statement.
// - Input screen: InterpreterParts::inputScreen fills the ProcedureInput (procedure_input.h)
//   before a run; the run takes its fields as INPUT.name.
#include <string>
#include <string_view>
#include <vector>

#include "main/procedures/procedure_input.h"
#include "main/procedures/run_form.h"
#include "main/procedures/run_state.h"
#include "main/shell/procedure_run.h"

namespace kl {

struct FormStorage;
class ReportOutput;

struct RunStart {
  std::string procedureFile;  // base name of the .PRO file
  std::string title;
  int destination = kOutputToScreen;  // 1, 2 or 4
  const ProcedureInput* input = nullptr;
};

class ProcedureRun {
 public:
  ProcedureRun(SystemState& system, FormStorage& storage, ReportOutput& output);

  // Clears the run state, loads the procedure and gets ready for the first statement.
  void start(const RunStart& start);
  void step();

  PendingAction pendingAction() const { return s_.pending; }
  ResumePoint resumePoint() const { return s_.resume; }
  const RunRequest& request() const { return s_.request; }
  // The answers to the requests.
  void resume(const std::string& result);  // ResumePoint IfCondition, SelectionValue, Assignment
  // The resume point takes the result as the number numericValue reads from its text (an
  // IF's condition, an assignment to a number entry): resumeWithNumber answers with it.
  bool takesNumber() const;
  void resumeWithNumber(double value);
  void resumeAfterDerivation(bool settled);
  // code 0 done, 1 error (message, "Unrecognised Command" when empty), 2 stop as EXIT
  // PROCEDURE does, 5 stop without a message.
  void resumeAfterCommand(int code, const std::string& message);
  void resumeAfterListing();

  bool ended() const { return s_.ended; }
  ProcedureEnd end() const;

  // For the statements.
  RunState& state() { return s_; }
  const RunState& state() const { return s_; }
  RunFields& fields() { return s_.fields; }
  SystemState& system() { return system_; }
  FormStorage& storage() { return storage_; }
  ReportOutput& output() { return output_; }
  // The statement being executed and its text.
  int current() const { return s_.current; }
  const std::string& statement() const { return s_.statements.text(s_.current); }
  void next() { s_.pc = s_.current + 1; }
  void jumpTo(int statement) { s_.pc = statement; }

  // Hands a formula to the caller; the run goes on at the resume point with its result.
  void evaluate(std::string_view formula, int fieldNumber, ResumePoint resume);
  // Has the derived fields that depend on the changed ones recomputed (unless the current
  // block is in DERIVE OFF or nothing depends on them), then goes on as `then` says.
  // With a form, every derived field of that form.
  void deriveAfterChange(std::vector<int> changed, AfterDerivation then, RunForm* all = nullptr);
  // The input form or a loop form has derived fields.
  bool hasDerivedFields() const;
  // The service behind that request: false when the fields would not settle.
  bool deriveRequestedFields();
  void requestExternalCommand();
  void requestVariableListing();

  // Every error stops the run: the files are closed and the line of the current
  // statement and the message are kept for the caller.
  void fail(const std::string& message);
  // Ends the run without a message.
  void stopQuietly();
  // Ends the run with an end request for the menu loop (1, 2, 5 + destination).
  void endWithRequest(int endRequest);
  // The run errors of the file errors 71, 76, 64, 68, 57 and 72: the run stops with the
  // message of the error and true; other errors give false, for the general handler.
  bool failOnFileError(int code);

  // INDEX OFF has ended: the indexes whose work was held back are built again, a box on
  // rows 9 to 15 showing the progress.
  void rebuildDeferredIndexes();

  // Translates a formula in place against the run's fields.
  void translate(std::string& text) const;
  void rebuildNameIndex();
  // The forms whose fields stand in the table: the input form and the loops' forms.
  std::vector<RunForm*> runForms();

 private:
  void prepareInputForm(const PreparedForm& form);
  void runOneStatement();
  bool userStops();
  void pause();
  void dispatch();
  void endRun();
  void finishTheDerivation();

  SystemState& system_;
  FormStorage& storage_;
  ReportOutput& output_;
  RunState s_;
  FormulaCharacterSets characters_;
  std::vector<std::string> functionNames_;
  std::vector<int> kinds_;  // the dispatch row of each statement, found once; -1 not yet
};

}  // namespace kl
