/*
 * Carries one procedure from its input screen through its run and answers the requests the run
 * makes between steps. A step leaves its pending action in the state; the caller then calls the
 * matching service, which reads the request from the run, works out the answer and hands it back
 * through a resume call, so that the next step can go on. The formula engine is built on the run's
 * own field table and values, so formulas read what the statements have assigned.
 */
#include "main/procedures/interpreter_session.h"

#include "main/console/system_state.h"
#include "main/procedures/input_screen.h"
#include "main/procedures/procedure_report.h"
#include "main/procedures/variable_listing.h"
#include "platform/bytes.h"
#include "platform/run_time_error.h"

namespace kl {

namespace {

std::unique_ptr<ReportOutput> reportOutputOf(const InterpreterParts& parts, SystemState& state, FormStorage& storage) {
  if (parts.reportOutput) return parts.reportOutput(state, storage);
  return std::make_unique<ProcedureReport>(state);
}

}  // namespace

InterpreterSession::InterpreterSession(SystemState& state, FormStorage& storage, const ProcedureStart& start,
                                       const InterpreterParts& parts)
    : start_(start),
      inputScreen_(parts.inputScreen ? parts.inputScreen : standardInputScreen(storage)),
      output_(reportOutputOf(parts, state, storage)),
      commands_(parts.externalCommands ? parts.externalCommands() : standardExternalCommands()),
      run_(state, storage, *output_),
      messages_(state),
      engine_(state, run_.state().fields.table, run_.state().fields.values, messages_) {
  input_.base = start.fileName;
  input_.title = start.title;
  input_.hasForm = start.hasInputScreen;
}

void InterpreterSession::inputScreen(SystemState& state, bool recalled) {
  inputScreen_(state, input_, recalled);
  // Set again after each input screen: a pending action or an error left by the screen keeps the
  // next step from starting the run.
  startPending_ = state.pendingAction == PendingAction::None && state.errorFlag == ErrorFlag::None;
}

void InterpreterSession::step(SystemState& state) {
  if (startPending_) {
    startPending_ = false;
    // The input goes in by address, which is why it is a member and not a local.
    run_.start(RunStart{start_.fileName, start_.title, start_.destination, &input_});
  }
  run_.step();
  state.pendingAction = run_.pendingAction();
}

template <typename Service>
void InterpreterSession::serve(Service service) {
  try {
    service();
  } catch (const RunTimeError& e) {
    // True means the run has already been stopped with its message, so the skipped resume call is
    // not missed.
    if (!run_.failOnFileError(e.code())) throw;
  }
}

void InterpreterSession::evaluateFormula(SystemState&) {
  serve([&] {
    const RunRequest& request = run_.request();
    // A derivation arrives through the same service as a formula, so the resume point must be
    // tested before the request's formula is used.
    if (run_.resumePoint() == ResumePoint::DerivedValue) {
      run_.resumeAfterDerivation(run_.deriveRequestedFields());
      return;
    }
    if (run_.takesNumber()) {
      // Without a number from the engine, the formula is evaluated again below for its text.
      if (std::optional<double> number = engine_.numberResult(request.formula, request.fieldNumber)) {
        run_.resumeWithNumber(*number);
        return;
      }
    }
    run_.resume(engine_.evaluateFormula(request.formula, request.fieldNumber).text);
  });
}

void InterpreterSession::runExternalCommand(SystemState& state) {
  serve([&] {
    CommandContext context{state, run_, engine_, run_.statement(), upperCase(run_.statement())};
    CommandResult result = commands_.run(context);
    run_.resumeAfterCommand(result.code, result.message);
  });
}

void InterpreterSession::writeVariableListing(SystemState& state, const std::string& file) {
  serve([&] {
    kl::writeVariableListing(state, run_.state().fields, file);
    run_.resumeAfterListing();
  });
}

ProcedureServices procedureServices(FormStorage& storage, InterpreterParts parts) {
  ProcedureServices services;
  services.viewer = parts.viewer;
  // The storage is held by reference and must outlive the services; the parts are copied.
  services.open = [&storage, parts](SystemState& state, const ProcedureStart& start) {
    return std::make_unique<InterpreterSession>(state, storage, start, parts);
  };
  return services;
}

}  // namespace kl
