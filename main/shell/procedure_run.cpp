/*
 * Runs a procedure and then the procedures it chains to, in a loop instead of by recursion.
 * runProcedure settles title and destination; runOne opens a session, alternates its input screen
 * with stepRun, and returns the next start or nothing. Session and loop talk through
 * state.pendingAction, which is set to None before each inputScreen or step call and read
 * afterwards as the session's request. The session's end is read after stepRun has returned,
 * because only then is the run over.
 */
#include "main/shell/procedure_run.h"

#include <optional>
#include <vector>

#include "main/console/boxes.h"
#include "main/console/centred_text.h"
#include "main/console/system_state.h"
#include "main/text/choice_list.h"
#include "platform/bytes.h"

namespace kl {

namespace {

constexpr const char* kVariableListingTitle = "List Variables";

// Screen or printer, or nothing when the user leaves the choice with Esc.
std::optional<int> askDestination(SystemState& state) {
  Console& console = state.console;
  console.beep();
  // Saved before the list opens and put back before the choice is judged, so the screen is
  // restored after Esc too.
  std::string covered = console.saveRectangle(3, 40, 9, 80);
  const std::vector<std::string> items = {"1   Output To Screen  ", "2   Output To Printer "};
  int choice =
      choiceList(
          state, items,
          {.mode = ChoiceMode::NumRun, .topRow = 4, .column = 76, .colour = state.colours.firstWindow, .explode = true})
          .choice;
  console.restoreRectangle(3, 40, covered);
  // Esc comes back as 3, one more than the number of items. That is also the value of
  // kOutputAsked, so it must not get out as a destination.
  if (choice < 1 || choice > 2) return std::nullopt;
  return choice;
}

// The box names the procedure; a second box below it says what stopped the run and at
// which line, so that the user can find the fault.
void reportFailedRun(SystemState& state, const std::string& title, const ProcedureEnd& end) {
  int colour = state.colours.overlaidWindow;
  messageBox(state, 8, 10, 10, 70, colour);
  state.console.beep();
  std::string text = "There is an error in the \"" + trimRight(title) + "\" Procedure !";
  state.console.writeAt(9, centredColumn(text.size()), text, colour);
  std::string reason = end.errorLine > 0 ? "Line " + std::to_string(end.errorLine) + ": " : "";
  // 59 characters fill the inside of the box, columns 11 to 69. The line number stands in front,
  // so a long message loses its end and not the number.
  reason = (reason + end.errorMessage).substr(0, 59);
  // Without a message the second box is left out, even when a line number is known.
  if (!end.errorMessage.empty()) {
    messageBox(state, 11, 10, 13, 70, colour);
    state.console.writeAt(12, centredColumn(reason.size()), reason, colour);
  }
  state.console.waitForKey();
}

void view(SystemState& state, const ProcedureServices& services, const std::string& file, const std::string& title) {
  // The viewer may be left unset, and calling an empty std::function throws.
  if (services.viewer) services.viewer(state, file, title);
}

// Steps the interpreter until the run is over, serving what it asks for in between.
void stepRun(SystemState& state, ProcedureSession& session, const ProcedureServices& services) {
  for (;;) {
    // Cleared before the step, so that a request already served is not served again and a step
    // that asks for nothing ends the run.
    state.pendingAction = PendingAction::None;
    session.step(state);
    switch (state.pendingAction) {
      case PendingAction::EvaluateFormula: session.evaluateFormula(state); break;
      case PendingAction::ExternalCommand: session.runExternalCommand(state); break;
      case PendingAction::ListVariables: {
        // The terminal's id is part of the file name, so terminals with different ids do not write
        // over each other's listing.
        std::string listing = "PROCVAR.R" + state.terminalId;
        session.writeVariableListing(state, listing);
        view(state, services, listing, kVariableListingTitle);
        break;
      }
      case PendingAction::CallAgain: break;  // the run took a breath; it goes on
      case PendingAction::None: return;
    }
  }
}

// The input screen and the runs of one procedure; the procedure to chain to, if any.
std::optional<ProcedureStart> runOne(SystemState& state, ProcedureStart start, const ProcedureServices& services) {
  std::unique_ptr<ProcedureSession> session = services.open ? services.open(state, start) : nullptr;
  if (!session) return std::nullopt;
  std::string output = procedureOutputFile(state, start.fileName);
  bool recalled = false;
  for (;;) {
    // The input screen is called again while it has a request pending; the error flag counts only
    // once it is finished.
    do {
      state.pendingAction = PendingAction::None;
      session->inputScreen(state, recalled);
    } while (state.pendingAction != PendingAction::None);
    if (state.errorFlag == ErrorFlag::Set) {
      // Cleared here because leaving the input screen is no error for whatever runs next.
      state.errorFlag = ErrorFlag::None;
      return std::nullopt;
    }
    stepRun(state, *session, services);
    ProcedureEnd end = session->end();
    // A destination of 0 at the end means unchanged. Started with 2 and ended with 1, the output
    // is shown on the screen; ended with 0, the 2 stands and nothing is shown.
    bool toScreen = (end.destination ? end.destination : start.destination) == kOutputToScreen;
    // The chain is looked at before the failure, so a run that reports both goes on to the next
    // procedure.
    if (end.endRequest == 2) {
      if (toScreen) view(state, services, output, start.title);
      // Only file and title are passed on; runProcedure works out the destination and the input
      // screen for the chained procedure itself.
      return ProcedureStart{end.chainedFile, end.chainedTitle.empty() ? start.title : end.chainedTitle};
    }
    if (end.failed()) {
      if (services.reportFailure)
        services.reportFailure(state, start.title, end);
      else
        reportFailedRun(state, start.title, end);
      return std::nullopt;
    }
    if (toScreen) view(state, services, output, start.title);
    // The new destination is packed into the request: 6 gives 1, the screen. Such a request goes
    // round again whatever repeat says.
    if (end.endRequest > 4) {
      start.destination = end.endRequest - 5;
    } else if (!end.repeat) {
      return std::nullopt;
    }
    // From the second round on the input screen is told that it is being recalled.
    recalled = true;
  }
}

}  // namespace

int storedDestination(SystemState& state, const std::string& procedureFile) {
  std::string name = procedureFile + ".PRO";
  // A missing file counts as disk only and is never opened.
  if (!state.files.exists(name)) return kOutputToDisk;
  return readProcedureTrailer(*state.files.open(name, OpenMode::Read)).destination;
}

void runProcedure(SystemState& state, const std::string& fileName, const std::string& title,
                  const ProcedureServices& services) {
  std::optional<ProcedureStart> next = ProcedureStart{fileName, title};
  while (next) {
    // A copy, since next is overwritten with the result of runOne.
    ProcedureStart start = *next;
    state.currentTitle = start.title;
    std::optional<uint64_t> definition = state.files.fileSize(start.fileName + ".DEF");
    // A definition file of zero length counts as no input screen, just like a missing one.
    start.hasInputScreen = definition && *definition > 0;
    start.destination = storedDestination(state, start.fileName);
    if (start.destination == kOutputAsked) {
      std::optional<int> chosen =
          services.chooseDestination ? services.chooseDestination(state) : askDestination(state);
      // Leaves the loop instead of returning, so that the current title is still cleared below.
      if (!chosen) break;
      start.destination = *chosen;
    }
    loadMessageBlock(state, kProcedureBlock3);
    next = runOne(state, start, services);
  }
  state.currentTitle.clear();
}

ActionHandler procedureAction(ProcedureServices services) {
  // The handler holds its own copy of the services, so it does not depend on the caller's object
  // staying alive.
  return [services = std::move(services)](SystemState& state, const MenuItem& item) {
    if (!services.open || linkIsEmpty(item)) return;
    runProcedure(state, linkedFileName(item), item.argument, services);
  };
}

}  // namespace kl
