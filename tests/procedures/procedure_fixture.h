#pragma once
// Procedures built with the designer into a headless system and run as "Run Procedure"
// runs them, with every session kept so that a test can read the run's fields afterwards.
// The system reaches its files through a file system that fails when a test says so.
#include <memory>
#include <string>
#include <vector>

#include "main/console/system_state.h"
#include "main/procedures/interpreter_session.h"
#include "main/storage/form_storage.h"
#include "platform/headless_terminal.h"
#include "platform/posix_file_system.h"
#include "tests/designer/design_fixtures.h"
#include "tests/support/fault_file_system.h"
#include "tests/support/storage_report_log.h"
#include "tests/support/temp_directory.h"

namespace kl::testing {

class ProcedureFixture {
 public:
  ProcedureFixture();

  TempDirectory dir;
  HeadlessTerminal terminal;
  PosixFileSystem disk;
  FaultFileSystem files{disk};
  SystemState state{terminal, files};

  Console& console() { return state.console; }
  std::string row(int r) const;                     // as UTF-8
  std::string text(int r, int from, int to) const;  // code page 437 bytes

  // A source file of the application (procedure, form, choice list ...).
  void source(const std::string& name, const std::string& text);
  // A procedure source with the statements given, one per line.
  void procedure(const std::string& base, const std::string& title, const std::string& statements,
                 const std::string& destination = "disk");
  // Builds the sources into the data directory.
  void build();
  // The folder the sources are written to.
  std::string sourceFolder() const { return tree_.folder("app"); }
  // Runs the procedure with this title as the menu item would.
  void run(const std::string& title);
  // The same for a run that ends in the error box, with the key that closes the box.
  void runToError(const std::string& title);

  // The sessions of the last run, in order (a chain adds one per procedure).
  size_t sessions() const { return sessions_.size(); }
  ProcedureEnd end(size_t session = 0) const { return sessions_.at(session)->end(); }
  // A field or variable of the session's run as text: a text trimmed, a number in plain
  // decimals, "blank" for a blank number, "missing" when there is no such entry.
  std::string value(const std::string& name, size_t session = 0) const;

  StorageReportLog report;
  FormStorage storage{files, report};
  InterpreterParts parts;

 private:
  SourceTree tree_;
  std::vector<std::unique_ptr<InterpreterSession>> sessions_;
};

}  // namespace kl::testing
