/*
 * Writes procedure sources, builds them into a temporary data directory and runs them on a
 * headless terminal, keeping the interpreter sessions for inspection. The order is source() or
 * procedure(), then build(), then run(), and after that value(). During a run each opened session
 * is stored in the fixture, while the run itself gets a wrapper that forwards to it, so the fields
 * can still be read when the run has dropped its wrapper.
 */
#include "tests/procedures/procedure_fixture.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "main/console/screen_dump.h"
#include "main/shell/procedure_run.h"
#include "main/storage/decimal_digits.h"
#include "main/storage/directory_files.h"
#include "platform/bytes.h"
#include "tests/support/shipped_files.h"

namespace kl::testing {

namespace {

// Hands every call on to a session the fixture keeps.
class KeptSession : public ProcedureSession {
 public:
  // Holds a reference and owns nothing: the wrapped session must stay in the fixture for as long
  // as the wrapper is used.
  explicit KeptSession(ProcedureSession& session) : session_(session) {}
  void inputScreen(SystemState& state, bool recalled) override { session_.inputScreen(state, recalled); }
  void step(SystemState& state) override { session_.step(state); }
  void evaluateFormula(SystemState& state) override { session_.evaluateFormula(state); }
  void runExternalCommand(SystemState& state) override { session_.runExternalCommand(state); }
  void writeVariableListing(SystemState& state, const std::string& file) override {
    session_.writeVariableListing(state, file);
  }
  ProcedureEnd end() const override { return session_.end(); }

 private:
  ProcedureSession& session_;
};

}  // namespace

ProcedureFixture::ProcedureFixture() : disk(dir.path(), DriveMap{}) {
  state.colours = computeColourRoles(schemeColours(2), 2, false);
  std::string messages = shippedFile("KL.MSG");
  // An exception is needed here because the fatal assertions of GoogleTest cannot be used in a
  // constructor.
  if (messages.empty()) throw std::runtime_error("no KL.MSG: KL_BUILD_DIR names the build folder");
  dir.write("KL.MSG", messages);
}

std::string ProcedureFixture::row(int r) const { return screenRow(state.console, r); }
std::string ProcedureFixture::text(int r, int from, int to) const { return screenText(state.console, r, from, to); }

void ProcedureFixture::source(const std::string& name, const std::string& text) { tree_.add("app", name, text); }

// The statements must end with a line end, since "end statements" is appended directly behind
// them.
void ProcedureFixture::procedure(const std::string& base, const std::string& title, const std::string& statements,
                                 const std::string& destination) {
  source(lowerCase(base) + ".proc", "procedure " + base + "\ntitle " + title + "\ndestination " + destination +
                                        "\nstatements\n" + statements + "end statements\n");
}

void ProcedureFixture::build() { buildFolders({tree_.folder("app")}, dir.path()); }

void ProcedureFixture::run(const std::string& title) {
  // Session numbers start again from 0 with each run, so results of an earlier run must be read
  // before the next one.
  sessions_.clear();
  std::optional<ProcedureDirectoryEntry> entry = findProcedure(files, title);
  // A failure returns from this method only and the test goes on with no sessions, so a later
  // value() or end() throws from at().
  ASSERT_TRUE(entry) << title << " is not in PROC.DIR";
  ProcedureServices services = procedureServices(storage, parts);
  ProcedureServices kept = services;
  kept.open = [this](SystemState& state, const ProcedureStart& start) -> std::unique_ptr<ProcedureSession> {
    // Storing unique pointers keeps each session at its address when a chained procedure makes the
    // vector grow, so the references in earlier wrappers stay valid.
    sessions_.push_back(std::make_unique<InterpreterSession>(state, storage, start, parts));
    return std::make_unique<KeptSession>(*sessions_.back());
  };
  runProcedure(state, entry->fileName, padText(entry->title, 20), kept);
}

void ProcedureFixture::runToError(const std::string& title) {
  terminal.type("{wait 500}x");  // keys typed before the box would be swept away
  run(title);
}

std::string ProcedureFixture::value(const std::string& name, size_t session) const {
  const RunFields& fields = sessions_.at(session)->run().state().fields;
  int f = fields.find(name);
  // Entries count from 1, and 0 means that the name was not found.
  if (f == 0) return "missing";
  if (!fields[f].isNumber()) return trim(fields.value(f));
  std::optional<double> number = fields.number(f);
  return number ? plainNumberText(*number) : "blank";
}

}  // namespace kl::testing
