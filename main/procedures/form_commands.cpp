#include "main/procedures/form_commands.h"

#include <optional>

#include "main/console/system_state.h"
#include "main/procedures/interpreter.h"
#include "main/procedures/loop_forms.h"
#include "main/storage/directory_files.h"
#include "main/storage/form_locks.h"
#include "main/storage/pack_form.h"
#include "platform/bytes.h"

namespace kl {

namespace {

constexpr std::string_view kUnknownForm = "Unknown Form Name.";

std::optional<std::string> formBase(CommandContext& context, size_t keywordLength) {
  std::string title = trim(context.statement.substr(keywordLength));
  std::optional<FormDirectoryEntry> form = findForm(context.system.files, title);
  if (!form) return std::nullopt;
  return form->fileName;
}

}  // namespace

CommandResult packCommand(CommandContext& context) {
  std::optional<std::string> base = formBase(context, 5);
  if (!base) return {kCommandFailed, std::string(kUnknownForm)};
  // The pack takes the form's lock itself, and stops quietly when it is refused. The loops
  // of the run read the form afresh afterwards, not the files it had before.
  releaseLoopFiles(context.run);
  PackResult result = packForm(context.run.storage(), PackRequest{.base = *base});
  if (result == PackResult::Refused || result == PackResult::InUse) return {kCommandStopsQuietly, ""};
  return {};
}

CommandResult lockCommand(CommandContext& context) {
  std::optional<std::string> base = formBase(context, 5);
  if (!base) return {kCommandFailed, std::string(kUnknownForm)};
  // A refused lock has been reported by the lock layer.
  if (!context.run.storage().locks.lockRequest(*base, kLockByProcedure)) return {kCommandStopsQuietly, ""};
  return {};
}

CommandResult unlockCommand(CommandContext& context) {
  std::optional<std::string> base = formBase(context, 7);
  if (!base) return {kCommandFailed, std::string(kUnknownForm)};
  context.run.storage().locks.lockRelease(*base, kLockByProcedure);
  return {};
}

}  // namespace kl
