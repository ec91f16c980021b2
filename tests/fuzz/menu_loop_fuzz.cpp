// An arbitrary working menu file and arbitrary keys: the menu loop moves between menus,
// runs batches and ends without a crash, a hang or a read out of bounds.
#include <cstdint>
#include <cstdlib>

#include "main/console/system_state.h"
#include "main/shell/main_loop.h"
#include "main/shell/menu_records.h"
#include "main/shell/working_menus.h"
#include "platform/headless_terminal.h"
#include "tests/fuzz/fuzz_files.h"

namespace {

const char* const kKeys[] = {"{Enter}", "{Esc}", "{Up}", "{Down}", "{Home}", "{End}", "{PgUp}", "{PgDn}",
                             "1",       "2",     "3",    "5",      "9",      "y",     "n",      "{F1}"};

}  // namespace

// Parts: MENUS1, then the keys (each byte one key of the list above).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string messages = kl::fuzz::sampleFile("KL.MSG");
  static const bool inertCommands = ::setenv("KL_SHELL", "/bin/true", 1) == 0;
  if (!inertCommands) std::abort();
  auto parts = kl::fuzz::inputParts(std::string_view(reinterpret_cast<const char*>(data), size), 2);
  auto& fs = kl::fuzz::scratchFiles();
  fs.writeWholeFile("KL.MSG", messages);
  fs.writeWholeFile("MENUS1", parts[0]);
  fs.removeIfExists("DIR.LOC");
  kl::HeadlessTerminal terminal;
  terminal.setPatience(100);
  for (size_t i = 0; i < parts[1].size() && i < 64; ++i)
    terminal.type(kKeys[static_cast<uint8_t>(parts[1][i]) % std::size(kKeys)]);
  kl::SystemState state(terminal, fs);
  state.settings.screenSaver = false;
  state.currentMenu = parts[0].substr(0, kl::kMenuRecordLength);
  state.currentMenu.resize(kl::kMenuRecordLength, '\0');
  kl::MainLoopServices services;
  try {
    kl::mainLoop(state, services);
  } catch (const kl::ScriptExhausted&) {
  }
  return 0;
}
