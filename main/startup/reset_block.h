#pragma once
// The reset block of the common configuration file: what a restart after a fatal error
// needs to log the same user in again. The password itself is never stored.
//
// The common file is shared by every terminal in the directory, so the block names the
// terminal that wrote it (offset 335) and only that terminal's next start takes it: a reset
// never logs one person in as another. There is one block: a terminal that resets while
// another's block waits replaces it, and that other terminal then asks for the password.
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
// The block when its flag is set and it is this terminal's; then clears the flag and the
// log-in field, so that it serves one restart only. Another terminal's block stays.
std::optional<ResetBlock> takeResetBlock(SystemState& state);
// Whether a block of this terminal waits to be taken.
bool resetBlockPending(SystemState& state);

}  // namespace kl
