#pragma once
// The reset block of the common configuration file: what a restart after a fatal error
// needs to log the same user in again. The password itself is never stored.
#include <optional>
#include <string>

namespace kl {

struct SystemState;

struct ResetBlock {
  int loginRecord = 0;         // the MENUS.DAT record the user logged in with
  std::string rememberedText;  // 8 characters
};

// Writes the block from the state's log-in record, terminal number and remembered text.
void writeResetBlock(SystemState& state);
// The block when its flag is set, and then clears the flag and the log-in field, so that
// it serves one restart only.
std::optional<ResetBlock> takeResetBlock(SystemState& state);

}  // namespace kl
