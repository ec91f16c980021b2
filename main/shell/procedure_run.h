#pragma once
// Running a procedure, the menu loop's side: the output destination, the input screen and
// the steps of the interpreter, with the requests the interpreter hands back between two
// steps served here. The procedure subsystem supplies the session behind these calls.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "main/shell/action_table.h"
#include "main/shell/procedure_trailer.h"
#include "main/shell/subsystem_actions.h"

namespace kl {

struct SystemState;

// What the loop knows when it starts a procedure.
struct ProcedureStart {
  std::string fileName;  // the base name of the .PRO file
  std::string title;     // the menu item's argument, or the title a chain named
  int destination = kOutputToDisk;
  bool hasInputScreen = false;  // a form definition <fileName>.DEF exists
};

// How a run ended, read once the interpreter has left the pending action at None.
struct ProcedureEnd {
  int errorLine = 0;         // the line whose error stopped the run; 0 for none
  std::string errorMessage;  // what stopped it; may stand without a line (the file cannot be read)
  // The run's destination at its end: EXIT PROCEDURE and RECALL INPUT SCREEN leave 4,
  // an assignment to "Output" what it chose; 0 leaves the destination the run began with.
  int destination = 0;
  int endRequest = 0;        // 0 none, 1 EXIT PROCEDURE, 2 chain, 5 + destination: recall the input screen
  std::string chainedFile;   // end request 2: the procedure to run next
  std::string chainedTitle;  // and its title
  bool repeat = false;       // run again with the input screen recalled

  bool failed() const { return errorLine > 0 || !errorMessage.empty(); }
};

// One procedure from its input screen through its runs.
class ProcedureSession {
 public:
  virtual ~ProcedureSession() = default;
  // Called again while it leaves the pending action other than None; sets the error flag
  // when the user leaves it without a run.
  virtual void inputScreen(SystemState& state, bool recalled) = 0;
  // Runs until a request is pending (EvaluateFormula, ExternalCommand, ListVariables), a
  // long stretch of statements has run (CallAgain) or the run is over (None); the first
  // step after the input screen starts a run.
  virtual void step(SystemState& state) = 0;
  virtual void evaluateFormula(SystemState& state) = 0;
  virtual void runExternalCommand(SystemState& state) = 0;
  virtual void writeVariableListing(SystemState& state, const std::string& file) = 0;
  // How the last run ended.
  virtual ProcedureEnd end() const = 0;
};

struct ProcedureServices {
  std::function<std::unique_ptr<ProcedureSession>(SystemState&, const ProcedureStart&)> open;
  OutputViewer viewer;
  // A run without a screen to ask on or show a failure in sets these; left empty, the
  // user chooses screen or printer (nothing: no run) and reads the failure in a box.
  std::function<std::optional<int>(SystemState&)> chooseDestination{};
  std::function<void(SystemState&, const std::string& title, const ProcedureEnd&)> reportFailure{};
};

// The destination stored 22 bytes before the end of the procedure file; 4 (disk only)
// when the file is too short to hold it.
int storedDestination(SystemState& state, const std::string& procedureFile);

// Runs the procedure in the file (base name) under the title, and the procedures it chains to.
void runProcedure(SystemState& state, const std::string& fileName, const std::string& title,
                  const ProcedureServices& services);

// "Run Procedure".
ActionHandler procedureAction(ProcedureServices services);

}  // namespace kl
