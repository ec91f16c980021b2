// Arbitrary configuration files: every setting reads within its range rules, the reset
// block and a new terminal file come out of any bytes, and colours load from any scheme.
#include <cstdint>
#include <cstdlib>

#include "main/console/system_state.h"
#include "main/shell/configuration.h"
#include "main/startup/reset_block.h"
#include "platform/headless_terminal.h"
#include "tests/fuzz/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first two bytes give the length of KL.C0, low byte first; what follows that part becomes
  // KL.C1.
  auto parts = kl::fuzz::inputParts(std::string_view(reinterpret_cast<const char*>(data), size), 2);
  auto& fs = kl::fuzz::scratchFiles();
  fs.writeWholeFile("KL.C0", parts[0]);
  // An empty second part stands for a terminal without its own file. The scratch directory
  // outlives a run, so a KL.C1 left by an earlier input has to be removed.
  if (parts[1].empty())
    fs.removeIfExists("KL.C1");
  else
    fs.writeWholeFile("KL.C1", parts[1]);
  kl::HeadlessTerminal terminal;
  kl::SystemState state(terminal, fs);
  kl::ensureTerminalFile(state);
  // With no KL.C1 to start from, the new one must be a byte for byte copy of KL.C0.
  if (parts[1].empty() && fs.readWholeFile("KL.C1") != parts[0]) std::abort();

  state.colourScheme = kl::readConfig(state, kl::config::colourScheme);
  int border = kl::readConfig(state, kl::config::borderStyle);
  if (border < 1 || border > 3) std::abort();
  for (const auto* rule : {&kl::config::numberFormat, &kl::config::dateSeparator, &kl::config::autoDialPort}) {
    int value = kl::readConfig(state, *rule);
    if (value != 1 && value != 2) std::abort();
  }
  if (kl::readConfig(state, kl::config::dateOrder).size() > 2) std::abort();
  // These values are free of range checks here; the reads only have to survive the bytes.
  for (int k = 1; k <= 5; ++k) kl::readConfig(state, kl::config::vatRate(k));
  kl::readConfig(state, kl::config::backupSetNumber);
  kl::readConfig(state, kl::config::paperWidth);
  kl::readConfig(state, kl::config::paperName);
  // Both display types are tried with the colour scheme just read, whatever it holds.
  for (bool monochrome : {false, true}) {
    state.displayType = monochrome ? "MONO" : "COLOR";
    kl::loadColours(state, 2);
  }
  auto block = kl::takeResetBlock(state);
  if (block && block->rememberedText.size() > 8) std::abort();
  if (kl::takeResetBlock(state)) std::abort();  // it serves one restart only
  return 0;
}
