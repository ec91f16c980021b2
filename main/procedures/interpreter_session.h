#pragma once
// The procedure subsystem behind the menu loop's ProcedureSession: one procedure from its
// input screen through its runs, serving the interpreter's requests between its steps
// with the formula engine, the derivation and the external commands.
#include <functional>
#include <memory>

#include "main/formula/derivation.h"
#include "main/formula/formula_engine.h"
#include "main/formula/message_line.h"
#include "main/procedures/external_commands.h"
#include "main/procedures/interpreter.h"
#include "main/procedures/procedure_input.h"
#include "main/procedures/report_output.h"
#include "main/shell/procedure_run.h"

namespace kl {

struct FormStorage;

// What plugs into a run; each part has a default that works without the later parts.
struct InterpreterParts {
  std::function<std::unique_ptr<ReportOutput>(SystemState&, FormStorage&)> reportOutput;  // default: the report writer
  std::function<ExternalCommands()> externalCommands;                                     // default: standard
  InputScreen inputScreen;                                                                // default: the screen
  OutputViewer viewer;
};

class InterpreterSession : public ProcedureSession {
 public:
  InterpreterSession(SystemState& state, FormStorage& storage, const ProcedureStart& start,
                     const InterpreterParts& parts);

  void inputScreen(SystemState& state, bool recalled) override;
  void step(SystemState& state) override;
  void evaluateFormula(SystemState& state) override;
  void runExternalCommand(SystemState& state) override;
  void writeVariableListing(SystemState& state, const std::string& file) override;
  ProcedureEnd end() const override { return run_.end(); }

  // The run, for those who look at it after a step (tests, the fuzz target).
  const ProcedureRun& run() const { return run_; }
  FormulaEngine& engine() { return engine_; }

 private:
  // Serves a request; the file errors the run reports stop it there.
  template <typename Service>
  void serve(Service service);

  ProcedureStart start_;
  ProcedureInput input_;
  InputScreen inputScreen_;
  std::unique_ptr<ReportOutput> output_;
  ExternalCommands commands_;
  ProcedureRun run_;
  ScreenMessageLine messages_;
  FormulaEngine engine_;
  bool startPending_ = false;
};

// "Run Procedure" for the menu loop.
ProcedureServices procedureServices(FormStorage& storage, InterpreterParts parts = {});

}  // namespace kl
