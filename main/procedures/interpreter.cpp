/*
 * Runs a loaded procedure statement by statement and hands back to its caller whatever needs a
 * formula, a derivation, a command or a listing. start builds the field table and loads the
 * statements; step then runs them until a request is pending or the run has ended. A request sets
 * the pending action and the resume point together, and the matching resume method clears both
 * before it goes on. The statement handlers in other files work on the same RunState, moving the
 * program counter and posting requests through this class. Failures, quiet stops and the normal
 * end all meet in endRun.
 */
#include "main/procedures/interpreter.h"

#include <algorithm>

#include "main/console/boxes.h"
#include "main/formula/function_names.h"
#include "main/procedures/assignment.h"
#include "main/procedures/control_flow.h"
#include "main/procedures/for_statement.h"
#include "main/procedures/loop_forms.h"
#include "main/procedures/loop_traversal.h"
#include "main/procedures/procedure_loader.h"
#include "main/procedures/report_output.h"
#include "main/procedures/statement_dispatch.h"
#include "main/procedures/subindex.h"
#include "main/procedures/temp_form_commands.h"
#include "main/storage/form_storage.h"
#include "platform/bytes.h"
#include "platform/keys.h"
#include "platform/run_time_error.h"

namespace kl {

namespace {

constexpr int kStatusColumn = 73;
constexpr int kPauseWaitMs = 300;
// A step hands control back to the menu loop at least this often, even in a loop that
// asks for nothing.
constexpr int kStatementsPerStep = 4096;

std::string destinationName(int destination) {
  switch (destination) {
    case kOutputToPrinter: return "Printer";
    case kOutputToDisk: return "Disk";
    default: return "Screen";
  }
}

// The input form's entries become INPUT.name, all but CUR_FLD and FUN_KEY.
void addInputEntries(RunFields& fields, const ProcedureInput& input) {
  // Stops at the shorter of the two lists. Fields count from 1 and values from 0: with n = 7,
  // field 1 takes values[0], fields 1 to 5 get the prefix, and 6 and 7 keep their bare names.
  int n = input.fields.size();
  for (int f = 1; f <= n && static_cast<size_t>(f) <= input.values.size(); ++f) {
    FieldDescriptor entry = input.fields[f];
    if (f <= n - 2) entry.name = "INPUT." + entry.name;
    fields.add(std::move(entry), input.values[static_cast<size_t>(f) - 1]);
  }
}

}  // namespace

ProcedureRun::ProcedureRun(SystemState& system, FormStorage& storage, ReportOutput& output)
    : system_(system),
      storage_(storage),
      output_(output),
      characters_(formulaCharacterSets(system.startupTexts)),
      functionNames_(system.functionNames.empty() ? builtInFunctionNames() : system.functionNames) {}

void ProcedureRun::start(const RunStart& start) {
  s_ = RunState{};
  removeSubindexFiles(*this);
  s_.procedureFile = start.procedureFile;
  s_.title = start.title;
  s_.destination = start.destination;
  // The input entries must go in before anything else, so that an entry's number in the run's
  // table equals its field number; prepareInputForm relies on it. They are counted before the
  // system variables join them.
  if (start.input) addInputEntries(s_.fields, *start.input);
  s_.inputEntries = s_.fields.size();
  if (start.input && start.input->form) prepareInputForm(*start.input->form);
  addSystemVariables(s_.fields, destinationName(s_.destination), system_.files.currentDirectory());

  LoadedProcedure loaded;
  std::string file = s_.procedureFile + ".PRO";
  try {
    if (!system_.files.exists(file)) {
      fail("The procedure file \"" + file + "\" is missing");
      return;
    }
    loaded = loadProcedure(*system_.files.open(file, OpenMode::Read));
  } catch (const RunTimeError& e) {
    // The known disk and path errors have ended the run with a message by now; others go on to the
    // caller.
    if (!failOnFileError(e.code())) throw;
    return;
  }
  if (loaded.damaged) {
    fail("The procedure file \"" + file + "\" is damaged");
    return;
  }
  s_.statements = std::move(loaded.statements);
  s_.layout = std::move(loaded.layout);
  // -1 marks a statement not yet classified; dispatch fills the slot. Statements count from 1, so
  // slot 0 stays unused.
  kinds_.assign(static_cast<size_t>(s_.statements.count()) + 2, -1);
  // fail would take the line of the current statement, but none has run yet, so the error is
  // recorded here with the declaration's own line.
  if (loaded.misplacedDeclarationLine) {
    s_.errorLine = loaded.misplacedDeclarationLine;
    s_.errorMessage = kDeclarationsFirstMessage;
    s_.ended = true;
    return;
  }
  addOutputVariables(s_.layout, s_.fields);
  // Comes after the last fields are added, since formulas are translated with this index.
  rebuildNameIndex();

  output_.startRun(*this);
  // The output may have ended the run while starting; the screen is then left as it is.
  if (s_.ended) return;
  Console& console = system_.console;
  for (int row = 3; row <= 24; ++row) console.writeAt(row, 1, std::string(kColumns, ' '), system_.colours.defaultText);
  console.writeAt(2, 1, std::string(kColumns, ' '), system_.colours.statusLine);
  console.writeAt(2, kStatusColumn, s_.statusText, system_.colours.statusLine);
  console.writeAt(25, 1, std::string(kColumns, ' '), system_.colours.statusLine);
}

void ProcedureRun::step() {
  // CallAgain waits for no answer, so it is dropped here. Another pending action stays, and step
  // does nothing until its resume method is called.
  if (s_.pending == PendingAction::CallAgain) s_.pending = PendingAction::None;
  for (int statements = 0; !s_.ended && s_.pending == PendingAction::None; ++statements) {
    // Passes 0 to 4095 run; the next one gives way to the caller, and the following step carries
    // on from the same place.
    if (statements == kStatementsPerStep) {
      s_.pending = PendingAction::CallAgain;
      return;
    }
    try {
      runOneStatement();
    } catch (const RunTimeError& e) {
      if (!failOnFileError(e.code())) throw;
    }
  }
}

void ProcedureRun::runOneStatement() {
  // Running off the table is the normal end: with 10 statements, pc 11. The output is finished
  // first, because endRun closes it.
  if (s_.pc < 1 || s_.pc > s_.statements.count()) {
    output_.finish(*this);
    endRun();
    return;
  }
  if (userStops()) return;
  // Finding the next record takes a pass of its own. A FOR jumps to the first statement of its
  // body and sets this flag, so the record is sought before the body runs.
  if (s_.loops.advance) {
    advanceLoop(*this);
    return;
  }
  s_.current = s_.pc;
  dispatch();
}

// ESCAPE ON: Esc ends the run. PAUSE ON: Enter pauses it until a key.
bool ProcedureRun::userStops() {
  // With both switches off no key is read, so typed keys stay waiting. With either on, keys other
  // than Esc and Enter are taken and dropped.
  std::string key;
  if (s_.escapeOn || s_.pauseMode == 1) key = system_.console.readKey();
  if (s_.escapeOn && key == key::Esc) {
    stopQuietly();
    return true;
  }
  if (s_.pauseMode == 1 && key == key::Enter) pause();
  // pause may have ended the run, and the statement must not run then.
  return s_.ended;
}

void ProcedureRun::pause() {
  Console& console = system_.console;
  const ColourRoles& c = system_.colours;
  // 21 blanks from column 60 clear the row up to column 80.
  console.writeAt(2, 60, std::string(21, ' '), c.statusLine);
  console.writeAt(2, kStatusColumn, "Paused ", c.statusLine);
  console.writeAt(25, 1, "*", c.statusAlert);
  console.writeAt(25, 2, " Press any key to continue   ", c.statusLine);
  if (s_.escapeOn) console.writeAt(25, 68, "  Esc - Exit", c.statusLine);
  console.delay(kPauseWaitMs);
  std::string key = console.waitForKey();
  // Without ESCAPE ON, Esc continues the run as any other key does. The output is abandoned before
  // stopQuietly, which closes it.
  if (s_.escapeOn && key == key::Esc) {
    output_.abandon(*this);
    stopQuietly();
    return;
  }
  console.writeAt(2, kStatusColumn, s_.statusText, c.statusLine);
  console.writeAt(25, 1, "*", c.statusAlert);
  console.writeAt(25, 2, " Press Return to pause report", c.statusLine);
  if (s_.escapeOn) console.writeAt(25, 68, "  Esc - Exit", c.statusLine);
  console.delay(kPauseWaitMs);
}

void ProcedureRun::dispatch() {
  // Held by reference, so the kind found the first time is kept: a statement in a loop over 500
  // records is classified once.
  int& kind = kinds_[static_cast<size_t>(s_.current)];
  if (kind < 0) kind = statementKindOf(s_.statements.text(s_.current), s_.statements.compiled(s_.current));
  runStatementKind(kind, *this);
}

// The request's strings keep their room from one request to the next: a loop asks for
// one evaluation per record.
void ProcedureRun::evaluate(std::string_view formula, int fieldNumber, ResumePoint resume) {
  s_.request.formula.assign(formula);
  s_.request.fieldNumber = fieldNumber;
  // Derivations share this request, so whatever the last one left in it is emptied.
  s_.request.changed.clear();
  s_.request.deriveAll = nullptr;
  s_.resume = resume;
  s_.pending = PendingAction::EvaluateFormula;
}

// Asks the caller for a derivation when a form in the run depends on the changed entries, and
// otherwise goes straight on. DERIVE switched off in the current block skips the tests altogether.
// With all given, a single derived field in that form is enough. There must be an open block, as
// its switch is read first.
void ProcedureRun::deriveAfterChange(std::vector<int> changed, AfterDerivation then, RunForm* all) {
  bool depends = false;
  if (!s_.blocks.back().deriveOff) {
    depends = all && all->hasDerivedFields();
    if (s_.inputForm) depends = depends || s_.inputForm->dependsOn(changed);
    for (auto& level : s_.loops.levels) depends = depends || (level->derived && level->derived->dependsOn(changed));
  }
  // Set before the test, because both ways lead to finishTheDerivation, now or after the caller's
  // answer.
  s_.afterDerivation = then;
  if (!depends) {
    finishTheDerivation();
    return;
  }
  s_.request.formula.clear();
  s_.request.fieldNumber = 0;
  s_.request.changed = std::move(changed);
  s_.request.deriveAll = all;
  s_.resume = ResumePoint::DerivedValue;
  s_.pending = PendingAction::EvaluateFormula;
}

bool ProcedureRun::hasDerivedFields() const {
  // The pointer is enough: prepareInputForm makes no RunForm for a form without derived fields.
  if (s_.inputForm) return true;
  for (const auto& level : s_.loops.levels)
    if (level->derived) return true;
  return false;
}

// Works through the input form and then the loop levels in the order they were opened. Once one
// form does not settle, the rest are left alone and the result is false.
bool ProcedureRun::deriveRequestedFields() {
  const RunRequest& request = s_.request;
  bool settled = true;
  for (RunForm* form : runForms()) {
    bool all = form == request.deriveAll;
    if (settled && (all || form->dependsOn(request.changed))) settled = form->derive(s_.fields, request.changed, all);
  }
  return settled;
}

// The pointers are borrowed from the run state and are good only while those levels exist.
std::vector<RunForm*> ProcedureRun::runForms() {
  std::vector<RunForm*> forms;
  if (s_.inputForm) forms.push_back(s_.inputForm.get());
  for (auto& level : s_.loops.levels)
    if (level->derived) forms.push_back(level->derived.get());
  return forms;
}

// The input form's entries stand first in the run's table: its fields, CUR_FLD, FUN_KEY.
void ProcedureRun::prepareInputForm(const PreparedForm& form) {
  if (form.derived.empty()) return;
  // Maps field f to run entry f, with 0 where the run has no such entry: 6 fields and 5 entries
  // give 1, 2, 3, 4, 5, 0.
  std::vector<int> entries(static_cast<size_t>(form.form.fields.size()), 0);
  for (int f = 1; f <= form.form.fields.size() && f <= s_.inputEntries; ++f) entries[static_cast<size_t>(f) - 1] = f;
  s_.inputForm = std::make_unique<RunForm>(system_, storage_, form, std::move(entries));
}

void ProcedureRun::finishTheDerivation() {
  // A new record is written only now, so that it goes out with its derived values.
  switch (s_.afterDerivation) {
    case AfterDerivation::NextStatement: next(); break;
    case AfterDerivation::NewRecord: writeNewRecord(*this); break;
  }
}

void ProcedureRun::requestExternalCommand() {
  s_.resume = ResumePoint::ExternalCommand;
  s_.pending = PendingAction::ExternalCommand;
}

void ProcedureRun::requestVariableListing() {
  s_.resume = ResumePoint::VariableListing;
  s_.pending = PendingAction::ListVariables;
}

void ProcedureRun::resume(const std::string& result) {
  // The point is copied and both marks are cleared before the handler runs. A handler may post a
  // request of its own, which clearing afterwards would wipe out.
  ResumePoint point = s_.resume;
  s_.resume = ResumePoint::None;
  s_.pending = PendingAction::None;
  switch (point) {
    case ResumePoint::IfCondition: resumeIf(*this, result); break;
    case ResumePoint::Assignment: resumeAssignment(*this, result); break;
    case ResumePoint::SelectionValue: resumeSelectionValue(*this, result); break;
    default: break;
  }
}

// Tells the caller whether to answer with resumeWithNumber or with text. A selection value is not
// included, since resumeSelectionValue builds its key from text.
bool ProcedureRun::takesNumber() const {
  return s_.resume == ResumePoint::IfCondition || (s_.resume == ResumePoint::Assignment && assignsNumber(*this));
}

void ProcedureRun::resumeWithNumber(double value) {
  ResumePoint point = s_.resume;
  s_.resume = ResumePoint::None;
  s_.pending = PendingAction::None;
  if (point == ResumePoint::IfCondition) resumeIfWith(*this, value);
  if (point == ResumePoint::Assignment) resumeNumberAssignment(*this, value);
}

void ProcedureRun::resumeAfterDerivation(bool settled) {
  s_.resume = ResumePoint::None;
  s_.pending = PendingAction::None;
  if (!settled) {
    stopQuietly();  // the box has told the user, and a key was pressed
    return;
  }
  finishTheDerivation();
}

void ProcedureRun::resumeAfterCommand(int code, const std::string& message) {
  s_.resume = ResumePoint::None;
  s_.pending = PendingAction::None;
  // Going on would move the program counter of a finished run or replace its message.
  if (s_.ended) return;    // the command stopped the run itself
  ++s_.loops.fileChanges;  // it may have written any file
  switch (code) {
    case 0: next(); break;
    case 2:
      // The caller learns of the new destination and the request through end().
      s_.destination = kOutputToDisk;
      endWithRequest(1);
      break;
    case 5: stopQuietly(); break;
    default: fail(message.empty() ? "Unrecognised Command" : message); break;
  }
}

void ProcedureRun::resumeAfterListing() {
  s_.resume = ResumePoint::None;
  s_.pending = PendingAction::None;
  next();
}

// Copied out of the run state, so it must be read before the next start resets it.
ProcedureEnd ProcedureRun::end() const {
  ProcedureEnd end;
  end.errorLine = s_.errorLine;
  end.errorMessage = s_.errorMessage;
  end.destination = s_.destination;
  end.endRequest = s_.endRequest;
  end.chainedFile = s_.chainedFile;
  end.chainedTitle = s_.chainedTitle;
  return end;
}

void ProcedureRun::fail(const std::string& message) {
  // The line comes from current, not pc, which a handler may already have moved.
  s_.errorLine = s_.statements.line(s_.current);
  s_.errorMessage = message;
  endRun();
}

void ProcedureRun::stopQuietly() { endRun(); }

void ProcedureRun::endWithRequest(int endRequest) {
  s_.endRequest = endRequest;
  endRun();
}

// Every end of a run comes here once. Index work still held back by INDEX OFF is done,
// so that no run leaves an index out of step with its records.
void ProcedureRun::endRun() {
  // ended is set before the clean-up, so a failure reported by one of the steps below returns here
  // at once and nothing is closed twice.
  if (s_.ended) return;
  s_.ended = true;
  s_.pending = PendingAction::None;
  s_.resume = ResumePoint::None;
  s_.externalFile.file.reset();
  output_.close(*this);
  rebuildDeferredIndexes();
  closeLoopForms(*this);
  removeTemporaryForm(*this);
}

void ProcedureRun::rebuildDeferredIndexes() {
  DeferredIndexes& deferred = s_.loops.deferred;
  if (deferred.empty()) return;
  Console& console = system_.console;
  // One column wider than the box on either side: the box spans 10 to 70, the saved area 9 to 71.
  std::string covered = console.saveRectangle(9, 9, 15, 71);
  messageBox(system_, 9, 10, 15, 70, system_.colours.firstWindow);
  deferred.rebuild(storage_.indexes);
  console.restoreRectangle(9, 9, covered);
}

// True means the run has ended with a message. False leaves it untouched, and start and step then
// throw the error on.
bool ProcedureRun::failOnFileError(int code) {
  switch (code) {
    case kDiskNotReady: fail("Disk Error !"); return true;
    case kPathNotFound:
    case kBadFileName:
    case kDeviceUnavailable: fail("Invalid Drive, Path or Filename !"); return true;
    case kDeviceIoError:
    case kDiskMediaError: fail("Bad or Unformatted Disk !"); return true;
    default: return false;
  }
}

void ProcedureRun::translate(std::string& text) const {
  translateFormula(text, TranslationTables{s_.names, functionNames_, characters_});
}

// Must be called again after fields are added, or translate works with the old names.
void ProcedureRun::rebuildNameIndex() { s_.names = orderFieldNames(s_.fields.table); }

}  // namespace kl
