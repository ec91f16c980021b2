#include "main/startup/reset_block.h"

#include "main/console/system_state.h"
#include "main/shell/configuration.h"
#include "platform/bytes.h"

namespace kl {

namespace {

// The flag's two bytes stand for the whole block: a terminal writes or takes the block only
// while it holds them, so that none sees another's block half written. The holders keep
// them for moments; one that cannot have them in this time goes without the block, and the
// restart then asks for the password.
constexpr LockRange kBlockLock{kResetFlagOffset, 2};
constexpr std::chrono::milliseconds kBlockLockWait{2000};

std::unique_ptr<FileLock> lockBlock(SystemState& state) {
  std::unique_ptr<FileLock> lock = state.files.openLock(kCommonConfigFile);
  if (!lock->lock(LockKind::Exclusive, kBlockLock, kBlockLockWait)) return nullptr;
  return lock;
}

}  // namespace

void writeResetBlock(SystemState& state) {
  std::unique_ptr<FileLock> lock = lockBlock(state);
  if (!lock) return;
  writeConfig(state, config::resetFlag, 1);
  writeConfig(state, config::resetTerminal, state.terminalNumber);
  writeConfig(state, config::resetLogin, integerBytes(state.loginRecord));
  // Written with its current length, as the run holds it.
  writeSetting(state.files, kCommonConfigFile, kRememberedTextOffset, state.rememberedText);
}

std::optional<ResetBlock> takeResetBlock(SystemState& state) {
  if (!resetBlockPending(state)) return std::nullopt;
  std::unique_ptr<FileLock> lock = lockBlock(state);
  if (!lock || !resetBlockPending(state)) return std::nullopt;  // another terminal's came first
  ResetBlock block;
  block.loginRecord = getInteger(readConfig(state, config::resetLogin), 0);
  block.rememberedText = readConfig(state, config::rememberedText(ConfigFile::Common));
  writeConfig(state, config::resetFlag, 0);
  writeConfig(state, config::resetLogin, "");
  return block;
}

bool resetBlockPending(SystemState& state) {
  return readConfig(state, config::resetFlag) == 1 && readConfig(state, config::resetTerminal) == state.terminalNumber;
}

}  // namespace kl
