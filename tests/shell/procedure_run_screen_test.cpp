/*
 * Runs procedures through runProcedure with a scripted session in place of the interpreter and
 * checks the order of what happens in one shared log. ProcedureSystem supplies the two services:
 * open logs its start data and builds a ScriptedSession from the script kept under the file name,
 * and viewer just logs. The session makes its requests through the state, by pendingAction or
 * errorFlag, and runProcedure answers by calling the session again. A test writes the procedure
 * file and fills in its script before the run, since open copies the script.
 */
#include <gtest/gtest.h>

#include <map>

#include "main/console/message_file.h"
#include "main/shell/procedure_run.h"
#include "platform/bytes.h"
#include "tests/support/headless_system.h"

namespace kl {
namespace {

// What one procedure does when the loop drives it.
struct ProcedureScript {
  int inputCalls = 1;  // calls until the input screen is done
  bool cancel = false;
  std::vector<PendingAction> requests;  // the pending actions of the steps before the last
  std::vector<ProcedureEnd> ends;       // how each run ends; later runs end plainly
  int errorLine = 0;
  std::string errorMessage;
  int destination = 0;  // how the run left it; 0 as it began
};

// In these tests request 2 with a file and title chains to another procedure, 5 plus a destination
// recalls the input screen for that destination, and 0 with repeat recalls it unchanged.
ProcedureEnd endedBy(int request, std::string file = "", std::string title = "", bool repeat = false) {
  ProcedureEnd end;
  end.endRequest = request;
  end.chainedFile = std::move(file);
  end.chainedTitle = std::move(title);
  end.repeat = repeat;
  return end;
}

class ScriptedSession : public ProcedureSession {
 public:
  // The log is held by reference: the sessions of a chain write to the same one, and it has to
  // outlive them.
  ScriptedSession(ProcedureStart start, ProcedureScript script, std::vector<std::string>& log)
      : start_(std::move(start)), script_(std::move(script)), log_(log) {}

  void inputScreen(SystemState& state, bool recalled) override {
    log_.push_back("input " + start_.fileName + (recalled ? " recalled" : ""));
    // With inputCalls 2 the first call counts to 1 and asks to be called again, the second counts
    // to 2 and is done. The counter is not reset, so a recalled screen is done at its first call.
    if (++inputCalls_ < script_.inputCalls) {
      state.pendingAction = PendingAction::CallAgain;
    } else if (script_.cancel) {
      state.errorFlag = ErrorFlag::Set;
    }
    // Each run hands out its requests from the start again, also after a recall.
    step_ = 0;
  }
  void step(SystemState& state) override {
    if (step_ < script_.requests.size()) {
      // One request per step. The step that finds none left leaves pendingAction alone, logs the
      // title the state holds at that moment and counts the run as finished.
      state.pendingAction = script_.requests[step_++];
      return;
    }
    log_.push_back("run over, title " + state.currentTitle);
    ++runs_;
  }
  void evaluateFormula(SystemState&) override { log_.push_back("evaluate"); }
  void runExternalCommand(SystemState&) override { log_.push_back("external"); }
  void writeVariableListing(SystemState&, const std::string& file) override { log_.push_back("listing " + file); }
  ProcedureEnd end() const override {
    // Needs at least one finished run: runs_ 1 picks ends[0], 2 picks ends[1], and past the list a
    // plain end is returned.
    ProcedureEnd end = runs_ <= script_.ends.size() ? script_.ends[runs_ - 1] : ProcedureEnd{};
    // Error and destination come from the script and are the same for each run, whatever the entry
    // in ends holds.
    end.errorLine = script_.errorLine;
    end.errorMessage = script_.errorMessage;
    end.destination = script_.destination;
    return end;
  }

 private:
  ProcedureStart start_;
  ProcedureScript script_;
  std::vector<std::string>& log_;
  int inputCalls_ = 0;
  size_t step_ = 0;
  size_t runs_ = 0;
};

struct ProcedureSystem : testing::HeadlessSystem {
  ProcedureSystem() {
    // The procedure texts are found by their offset in the message file, so blanks fill the space
    // in front of them.
    std::string messages(kProcedureBlock3, ' ');
    dir.write("KL.MSG", messages + "procedure text 1\r\nprocedure text 2\r\n");
    services.open = [this](SystemState&, const ProcedureStart& start) {
      log.push_back("open " + start.fileName + " to " + std::to_string(start.destination) +
                    (start.hasInputScreen ? " with input screen" : ""));
      // A name without a script gets a default one here: one input call, no requests and a plain
      // end.
      return std::make_unique<ScriptedSession>(start, scripts[start.fileName], log);
    };
    services.viewer = [this](SystemState&, const std::string& file, const std::string& title) {
      log.push_back("view " + file + " as " + title);
    };
  }
  // A procedure file whose trailer holds the destination.
  void writeProcedure(const std::string& name, int destination) {
    // The title is padded to 20 characters because the destination is found by counting back from
    // the end of the file.
    dir.write(name + ".PRO", integerBytes(1) + "END\r\n" + integerBytes(destination) + padText(name, 20));
  }
  void run(const std::string& name, const std::string& title) { runProcedure(state, name, title, services); }

  ProcedureServices services;
  std::map<std::string, ProcedureScript> scripts;
  std::vector<std::string> log;
};

TEST(RunningAProcedure, ServesTheInterpretersRequestsBetweenSteps) {
  ProcedureSystem s;
  s.writeProcedure("MONTHEND", kOutputToScreen);
  // The presence of a .DEF with the procedure's name is what makes open report an input screen;
  // the content here is no real definition.
  s.dir.write("MONTHEND.DEF", "definition");
  s.scripts["MONTHEND"].inputCalls = 2;
  // Each request is served before the next step, so the log shows them in this order. The variable
  // listing is also viewed at once, ahead of the end of the run.
  s.scripts["MONTHEND"].requests = {PendingAction::EvaluateFormula, PendingAction::ExternalCommand,
                                    PendingAction::ListVariables};
  s.run("MONTHEND", "Month End           ");
  EXPECT_EQ(s.log, (std::vector<std::string>{
                       "open MONTHEND to 1 with input screen", "input MONTHEND", "input MONTHEND", "evaluate",
                       "external", "listing PROCVAR.R1", "view PROCVAR.R1 as List Variables",
                       "run over, title Month End           ", "view MONTHEND.R1 as Month End           "}));
  EXPECT_EQ(s.state.messages.at(0), "procedure text 1");
  // The title stands in the state during the run, as the log shows, and is cleared afterwards.
  EXPECT_EQ(s.state.currentTitle, "");
}

TEST(RunningAProcedure, TheDestinationStandsBeforeTheTitleAtTheEndOfTheFile) {
  ProcedureSystem s;
  s.writeProcedure("PRINTED", kOutputToPrinter);
  s.dir.write("EMPTY.PRO", "");
  // 21 bytes leave a single byte before a 20-character title, too little for the stored integer,
  // so the answer is disk, as for an empty or a missing file.
  s.dir.write("SHORT.PRO", std::string(21, '\1'));
  EXPECT_EQ(storedDestination(s.state, "PRINTED"), kOutputToPrinter);
  EXPECT_EQ(storedDestination(s.state, "EMPTY"), kOutputToDisk);
  EXPECT_EQ(storedDestination(s.state, "SHORT"), kOutputToDisk);
  EXPECT_EQ(storedDestination(s.state, "MISSING"), kOutputToDisk);
  s.run("PRINTED", "Printed");
  EXPECT_EQ(s.log, (std::vector<std::string>{"open PRINTED to 2", "input PRINTED", "run over, title Printed"}))
      << "only screen output is shown";
}

struct AskedCase {
  const char* name;
  const char* keys;
  std::vector<std::string> log;
};
void PrintTo(const AskedCase& c, std::ostream* os) { *os << c.name; }

class AskedDestination : public ::testing::TestWithParam<AskedCase> {};

TEST_P(AskedDestination, IsChosenOrTheActionEnds) {
  ProcedureSystem s;
  s.writeProcedure("ASK", kOutputAsked);
  s.console().writeAt(4, 60, "under the list", 7);
  s.terminal.type(GetParam().keys);
  s.run("ASK", "Ask");
  // For Esc the log is empty: the question comes before the session is opened.
  EXPECT_EQ(s.log, GetParam().log);
  EXPECT_EQ(s.text(4, 60, 73), "under the list") << "the covered screen comes back";
  EXPECT_EQ(s.terminal.beeps().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    RunningAProcedure, AskedDestination,
    ::testing::Values(AskedCase{"Printer", "2", {"open ASK to 2", "input ASK", "run over, title Ask"}},
                      AskedCase{
                          "Screen", "1", {"open ASK to 1", "input ASK", "run over, title Ask", "view ASK.R1 as Ask"}},
                      AskedCase{"Esc", "{Esc}", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RunningAProcedure, LeavingTheInputScreenRunsNothing) {
  ProcedureSystem s;
  s.writeProcedure("MONTHEND", kOutputToScreen);
  // The session reports the cancel by setting errorFlag. No step follows, and runProcedure has to
  // clear the flag so that the caller does not take it for a failure.
  s.scripts["MONTHEND"].cancel = true;
  s.run("MONTHEND", "Month End");
  EXPECT_EQ(s.log, (std::vector<std::string>{"open MONTHEND to 1", "input MONTHEND"}));
  EXPECT_EQ(s.state.errorFlag, ErrorFlag::None);
}

TEST(RunningAProcedure, AFailedRunIsReportedUnderItsTitle) {
  ProcedureSystem s;
  s.writeProcedure("MONTHEND", kOutputToScreen);
  // An error line other than 0 marks the run as failed, and its output is then not viewed although
  // the destination is the screen.
  s.scripts["MONTHEND"].errorLine = 12;
  s.terminal.type("{wait 200}x");
  s.run("MONTHEND", "Month End           ");
  // The title's padding is dropped before centring: the text has 48 characters, and (80 - 48) / 2
  // gives column 16.
  EXPECT_EQ(s.text(9, 16, 63), "There is an error in the \"Month End\" Procedure !") << "centred";
  EXPECT_EQ(s.state.errorFlag, ErrorFlag::None);
  EXPECT_TRUE(s.terminal.scriptDone()) << "a key was awaited";
  EXPECT_EQ(s.log.back(), "run over, title Month End           ") << "no output shown";
}

TEST(RunningAProcedure, WhatStoppedTheRunIsShownBelowTheTitle) {
  ProcedureSystem s;
  s.writeProcedure("MONTHEND", kOutputToScreen);
  s.scripts["MONTHEND"].errorLine = 3;
  s.scripts["MONTHEND"].errorMessage = "Unknown procedure name !";
  s.terminal.type("{wait 200}x");
  s.run("MONTHEND", "Month End");
  // 32 characters, so centring starts at column (80 - 32) / 2 = 24.
  EXPECT_EQ(s.text(12, 24, 55), "Line 3: Unknown procedure name !") << "centred in a box under the first";
  EXPECT_EQ(s.text(11, 10, 10), "\xC9");
}

TEST(RunningAProcedure, TheOutputIsShownWhenTheRunEndsWithTheScreenAsItsDestination) {
  ProcedureSystem s;
  s.writeProcedure("TOSCREEN", kOutputToScreen);
  s.writeProcedure("TODISK", kOutputToDisk);
  s.scripts["TOSCREEN"].destination = kOutputToDisk;  // EXIT PROCEDURE, or Output = "Disk"
  s.scripts["TODISK"].destination = kOutputToScreen;
  // Both directions are run: the first is opened to the screen and shows nothing, the second is
  // opened to disk and ends with its output in the viewer.
  s.run("TOSCREEN", "To screen");
  s.run("TODISK", "To disk");
  EXPECT_EQ(s.log, (std::vector<std::string>{"open TOSCREEN to 1", "input TOSCREEN", "run over, title To screen",
                                             "open TODISK to 4", "input TODISK", "run over, title To disk",
                                             "view TODISK.R1 as To disk"}));
}

TEST(RunningAProcedure, AChainRunsTheNextProcedureWithItsOwnDestination) {
  ProcedureSystem s;
  s.writeProcedure("MONTHEND", kOutputToScreen);
  s.writeProcedure("YEAREND", kOutputToDisk);
  // The first output is viewed before YEAREND is opened, and the second session takes its
  // destination, 4, from its own file.
  s.scripts["MONTHEND"].ends = {endedBy(2, "YEAREND", "Year End")};
  s.run("MONTHEND", "Month End");
  EXPECT_EQ(s.log, (std::vector<std::string>{"open MONTHEND to 1", "input MONTHEND", "run over, title Month End",
                                             "view MONTHEND.R1 as Month End", "open YEAREND to 4", "input YEAREND",
                                             "run over, title Year End"}));
}

// RECALL INPUT SCREEN carries the destination of the next run in its request.
TEST(RunningAProcedure, ARecallShowsTheInputScreenAgain) {
  ProcedureSystem s;
  s.writeProcedure("MONTHEND", kOutputToDisk);
  // The first run goes to disk and is not viewed. Its request, 5 + 1 = 6, sends the second to the
  // screen; repeat brings a third, which still goes there. The one open line shows that the same
  // session serves all three.
  s.scripts["MONTHEND"].ends = {endedBy(5 + kOutputToScreen), endedBy(0, "", "", true)};
  s.run("MONTHEND", "Month End");
  EXPECT_EQ(s.log, (std::vector<std::string>{"open MONTHEND to 4", "input MONTHEND", "run over, title Month End",
                                             "input MONTHEND recalled", "run over, title Month End",
                                             "view MONTHEND.R1 as Month End", "input MONTHEND recalled",
                                             "run over, title Month End", "view MONTHEND.R1 as Month End"}));
}

}  // namespace
}  // namespace kl
