/*
 * Builds form sources together with the system data into a temporary data directory and runs the
 * entry screen over it with scripted keys. KL.MSG has to be written there before its messages can
 * be read into the state. Forms and files are read afresh at each call, so they show what a run
 * has saved.
 */
#include "tests/entry/entry_bench.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "main/console/message_file.h"
#include "main/formula/function_names.h"
#include "tests/support/shipped_files.h"

namespace kl::testing {

EntryBench::EntryBench(const std::map<std::string, std::string>& sources) {
  for (const auto& [name, text] : sources) sources_.add("app", name, text);
  buildFolders({projectFolder("data/system"), sources_.folder("app")}, sys.dir.path());
  sys.dir.write("KL.MSG", shippedFile("KL.MSG"));
  sys.state.messages = readMessageBlock(sys.files, "KL.MSG", kEntryScreenBlock);
  sys.state.functionNames = builtInFunctionNames();
  sys.state.dictionaryMissing = true;
}

void EntryBench::run(const std::string& base, const std::string& keys, bool viewMode) {
  // The keys are queued first because openEntryScreen returns only when the screen is left.
  sys.terminal.type(keys);
  openEntryScreen(sys.state, storage, base, viewMode, services);
}

FormDefinition EntryBench::form(const std::string& base) {
  return *FormDefinition::read(sys.files, "", base, FormLoadSettings{}).form;
}

std::string EntryBench::file(const std::string& name) const {
  std::ifstream in(sys.dir.path() + "/" + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace kl::testing
