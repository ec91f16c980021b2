/*
 * Turns file errors raised inside a command into command results. A drive that is not ready is
 * dealt with innermost, in retryingDiskErrors, which asks the user and repeats just the failed
 * operation; other errors pass outwards to the wrapper made by withFileErrors, which gives them a
 * message or throws them on.
 */
#include "main/procedures/file_command_errors.h"

#include <string>

#include "main/console/boxes.h"
#include "main/console/centred_text.h"
#include "main/console/system_state.h"
#include "platform/keys.h"
#include "platform/run_time_error.h"

namespace kl {

namespace {

// Esc in the Disk Error box: not a std::exception, so that only withFileErrors takes it.
struct DiskErrorStop {};

constexpr std::string_view kDiskErrorText = "Disk Error !";

const char* fileErrorMessage(int code) {
  switch (code) {
    case kFileNotFound: return "File not found !";
    case kFileAlreadyOpen: return "File already open !";
    // Linux reports a file without permission as 70 where the drive reported 75.
    case kPermissionDenied:
    case kPathFileAccessError: return "File is read only !";
    case kPathNotFound:
    case kBadFileName:
    case kDeviceUnavailable: return "Invalid Drive, Path or Filename !";
    // Null tells withFileErrors that the error is not one for the user to put right.
    default: return nullptr;
  }
}

}  // namespace

bool diskErrorRetry(SystemState& state) {
  Console& console = state.console;
  console.beep();
  std::string covered = console.saveRectangle(9, 15, 15, 65);
  messageBox(state, 10, 20, 12, 60, state.colours.overlaidWindow);
  console.writeAt(11, centredColumn(kDiskErrorText.size()), kDiskErrorText, state.colours.overlaidWindow);
  std::string key = console.waitForKey();
  console.restoreRectangle(9, 15, covered);
  return key != key::Esc;
}

// The operation may run several times, so it must be able to start again from its beginning. Call
// it only beneath withFileErrors, which is what catches DiskErrorStop.
void retryingDiskErrors(SystemState& state, const std::function<void()>& operation) {
  for (;;) {
    try {
      operation();
      return;
    } catch (const RunTimeError& e) {
      if (e.code() != kDiskNotReady) throw;
      if (!diskErrorRetry(state)) throw DiskErrorStop{};
    }
  }
}

CommandHandler withFileErrors(CommandHandler handler) {
  return [handler = std::move(handler)](CommandContext& context) -> CommandResult {
    try {
      return handler(context);
    } catch (const DiskErrorStop&) {
      return {kCommandStops, ""};
    } catch (const RunTimeError& e) {
      if (const char* message = fileErrorMessage(e.code())) return {kCommandFailed, message};
      throw;
    }
  };
}

}  // namespace kl
