// Arbitrary procedure files: reading them and cutting their text into statements never
// crashes or reads out of bounds, every statement names a line of the text, and a bounded
// number of interpreter steps over them ends cleanly, loops over a small form included.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "main/console/system_state.h"
#include "main/procedures/interpreter_session.h"
#include "main/procedures/procedure_file.h"
#include "main/procedures/statement_text.h"
#include "main/storage/form_storage.h"
#include "platform/headless_terminal.h"
#include "tests/fuzz/fuzz_files.h"
#include "tools/kldesign/application.h"
#include "tools/kldesign/build.h"

namespace {

constexpr int kSteps = 200;

// A small form for the loops to read and write, built once by the designer and written
// afresh before every input, so that no input sees what an earlier one did to it.
const std::map<std::string, std::string>& itemsForm() {
  static const std::map<std::string, std::string> files = [] {
    std::string root = kl::fuzz::scratchDirectory();
    std::filesystem::create_directories(root + "/src");
    std::filesystem::create_directories(root + "/template");
    std::ofstream(root + "/src/items.form") << "form ITEMS\ntitle Items\npage\n[CODE ] [NAME      ] [TWICE ]\n"
                                               "end page\nfield CODE\n  type INTEGER\n  unique\nfield NAME\n"
                                               "  indexed\nfield TWICE\n  type INTEGER\n  formula CODE * 2\n"
                                               "records CODE | NAME | TWICE\n  1 | Anchor | 2\n  2 | buoy | 4\n"
                                               "deleted: 3 | Cleat | 6\n  4 | Davit | 8\n";
    kl::design::Application app = kl::design::readApplication({root + "/src"});
    kl::PosixFileSystem disk(root, {});
    kl::design::buildApplication(disk, app, "template");
    std::map<std::string, std::string> bytes;
    for (const auto& e : std::filesystem::directory_iterator(root + "/template")) {
      std::ifstream in(e.path(), std::ios::binary);
      std::ostringstream b;
      b << in.rdbuf();
      bytes[e.path().filename().string()] = b.str();
    }
    return bytes;
  }();
  return files;
}

void checkReading(kl::FileSystem& fs) {
  auto file = fs.open("FUZZ.PRO", kl::OpenMode::Read);
  kl::ProcedureFile procedure = kl::readProcedureFile(*file);
  if (procedure.title.size() != 20) std::abort();
  std::vector<kl::Statement> statements = kl::cutStatements(procedure.statements);
  for (const kl::Statement& s : statements)
    if (s.line < 1 || s.line > static_cast<int>(procedure.statements.size())) std::abort();
  kl::declaredOutputFields(statements);
  for (const kl::PlacementRecord& p : procedure.placements)
    if (kl::PlacementRecord::fromBytes(p.toBytes()).toBytes() != p.toBytes()) std::abort();
}

// The run as the menu loop drives it, for a bounded number of steps.
void run(kl::FileSystem& fs) {
  kl::HeadlessTerminal terminal;
  terminal.setPatience(100);
  kl::SystemState state(terminal, fs);
  state.settings.screenSaver = false;
  state.messages = kl::readMessageBlock(fs, "KL.MSG", kl::kProcedureBlock3);
  kl::fuzz::QuietReport report;
  kl::FormStorage storage(fs, report);
  kl::InterpreterSession session(state, storage, {"FUZZ", "Fuzz", kl::kOutputToDisk, false}, {});
  session.inputScreen(state, false);
  try {
    for (int i = 0; i < kSteps; ++i) {
      state.pendingAction = kl::PendingAction::None;
      session.step(state);
      switch (state.pendingAction) {
        case kl::PendingAction::EvaluateFormula: session.evaluateFormula(state); break;
        case kl::PendingAction::ExternalCommand: session.runExternalCommand(state); break;
        case kl::PendingAction::ListVariables: session.writeVariableListing(state, "PROCVAR.R1"); break;
        case kl::PendingAction::CallAgain: break;
        case kl::PendingAction::None: return;
      }
    }
  } catch (const kl::ScriptExhausted&) {
  }
}

}  // namespace

// The first byte chooses: even, the rest is a whole procedure file; odd, it is the text of
// the statements, one per line, in a file the designer could have written.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string messages = kl::fuzz::sampleFile("KL.MSG");
  auto& fs = kl::fuzz::scratchFiles();
  fs.writeWholeFile("KL.MSG", messages);
  for (const auto& [name, bytes] : itemsForm()) fs.writeWholeFile(name, bytes);
  std::string_view input(reinterpret_cast<const char*>(data), size);
  bool wholeFile = input.empty() || (static_cast<uint8_t>(input[0]) & 1) == 0;
  if (!input.empty()) input.remove_prefix(1);
  if (wholeFile) {
    fs.writeWholeFile("FUZZ.PRO", input);
  } else {
    kl::ProcedureFile procedure;
    for (size_t from = 0; from <= input.size();) {
      size_t end = std::min(input.find('\n', from), input.size());
      procedure.statements.emplace_back(input.substr(from, end - from));
      from = end + 1;
    }
    fs.writeWholeFile("FUZZ.PRO", kl::procedureFileBytes(procedure));
  }
  checkReading(fs);
  run(fs);
  return 0;
}
