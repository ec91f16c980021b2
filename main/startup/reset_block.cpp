#include "main/startup/reset_block.h"

#include "main/console/system_state.h"
#include "main/shell/configuration.h"
#include "platform/bytes.h"

namespace kl {

void writeResetBlock(SystemState& state) {
  writeConfig(state, config::resetFlag, 1);
  writeConfig(state, config::resetTerminal, state.terminalNumber);
  writeConfig(state, config::resetLogin, integerBytes(state.loginRecord));
  // Written with its current length, as the run holds it.
  writeSetting(state.files, kCommonConfigFile, kRememberedTextOffset, state.rememberedText);
}

std::optional<ResetBlock> takeResetBlock(SystemState& state) {
  if (readConfig(state, config::resetFlag) != 1) return std::nullopt;
  ResetBlock block;
  block.loginRecord = getInteger(readConfig(state, config::resetLogin), 0);
  block.rememberedText = readConfig(state, config::rememberedText(ConfigFile::Common));
  writeConfig(state, config::resetFlag, 0);
  writeConfig(state, config::resetLogin, "");
  return block;
}

}  // namespace kl
