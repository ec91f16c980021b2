// Arbitrary configuration files, launcher hand-over, menu definitions and start-up texts:
// the start-up up to the menu loop never crashes, hangs or reads out of bounds.
#include <cstdint>
#include <cstdlib>

#include "main/console/system_state.h"
#include "main/startup/startup.h"
#include "platform/headless_terminal.h"
#include "tests/fuzz/fuzz_files.h"

namespace {

// Where the start-up blocks of the message file begin (the display types, then the texts).
constexpr size_t kStartupBlocks = 8971;

void place(kl::FileSystem& fs, std::string_view name, std::string_view bytes) {
  if (bytes.empty())
    fs.removeIfExists(name);
  else
    fs.writeWholeFile(name, bytes);
}

}  // namespace

// Parts: KL.CMD, KL.C0, KL.C1, MENUS.DAT, the start-up blocks of KL.MSG. An empty part
// leaves its file out (KL.C1 is then made from KL.C0).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string messages = kl::fuzz::sampleFile("KL.MSG");
  static const std::string printers = kl::fuzz::sampleFile("KL.PRS");
  static const std::string relations = kl::fuzz::sampleFile("KL.REL");
  auto parts = kl::fuzz::inputParts(std::string_view(reinterpret_cast<const char*>(data), size), 5);
  auto& fs = kl::fuzz::scratchFiles();
  place(fs, "KL.OVL", "program");
  place(fs, "KL.PRS", printers);
  place(fs, "KL.REL", relations);
  place(fs, "KL.CMD", parts[0]);
  place(fs, "KL.C0", parts[1]);
  place(fs, "KL.C1", parts[2]);
  place(fs, "MENUS.DAT", parts[3]);
  std::string messageFile = messages;
  if (!parts[4].empty()) messageFile.replace(kStartupBlocks, parts[4].size(), parts[4]);
  place(fs, "KL.MSG", messageFile);
  fs.removeIfExists("MENUS1");

  kl::HeadlessTerminal terminal;
  terminal.setPatience(100);
  terminal.type("{Enter}HARBOUR{Enter}{Enter}{Esc}");
  kl::SystemState state(terminal, fs);
  try {
    kl::startUp(state, [](kl::SystemState& s) {
      if (s.currentMenu.size() != 884) std::abort();
      return kl::LoopEnd::Exit;
    });
  } catch (const kl::ScriptExhausted&) {
  }
  return 0;
}
