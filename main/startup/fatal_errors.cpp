/*
 * Turns an exception that escaped the program's body into either a message that ends it or a
 * restart. runWithFatalErrorHandler catches the exception, runTimeErrorOf gives it a number and
 * failureClass sorts the number into a class, which picks both the wording and the way out.
 * fatalErrorHandler paints the screen and the box; then endAfterKey waits for a key, or
 * resetSystem leaves the reset block for the next start and calls the launcher.
 */
#include "main/startup/fatal_errors.h"

#include <new>
#include <stdexcept>
#include <string>

#include "main/console/boxes.h"
#include "main/console/centred_text.h"
#include "main/console/system_state.h"
#include "main/startup/reset_block.h"
#include "platform/run_time_error.h"

namespace kl {

namespace {

constexpr const char* kLogFile = "KL.LOG";
constexpr uint64_t kLogSlotLength = 14;
constexpr int kWhiteOnBlue = 15 + 16 * 1;
constexpr int kResetMessageMs = 1500;

std::string_view failureName(FailureClass failure) {
  switch (failure) {
    case FailureClass::DiskFull: return "Out of Disk Space";
    case FailureClass::FileInUse: return "File Open on Server";
    case FailureClass::Memory: return "Out of Memory";
    case FailureClass::DriveFault: return "Fault on Hard Disk";
    case FailureClass::Other: break;
  }
  return "System Error";
}

std::string endingMessage(FailureClass failure) {
  return std::string(failureName(failure)) + " ! - Press any key to Exit";
}

std::string resetMessage(FailureClass failure) {
  // The unclassified failure has its own wording; Memory, for example, gives "Out of Memory ! -
  // Resetting".
  if (failure == FailureClass::Other) return "System Error - Resetting";
  return std::string(failureName(failure)) + " ! - Resetting";
}

// The terminal's slot of the log, 14 zero bytes; a disk that cannot take them is no reason
// to stop here.
void writeLog(SystemState& state) {
  try {
    auto log = state.files.open(kLogFile, OpenMode::ReadWrite);
    // Slots are 14 bytes long and terminal numbers start at 1: terminal 3 writes bytes 28 to 41,
    // next to the slots of terminals 2 and 4.
    log->writeAt(static_cast<uint64_t>(state.terminalNumber - 1) * kLogSlotLength, std::string(kLogSlotLength, '\0'));
  } catch (const RunTimeError&) {
  }
}

void showMessage(SystemState& state, std::string_view message) {
  state.console.writeAt(7, centredColumn(message.size()), message, state.colours.overlaidWindow);
}

void endAfterKey(SystemState& state, std::string_view message) {
  Console& console = state.console;
  showMessage(state, message);
  // Keys typed ahead could otherwise dismiss the message before it is read.
  console.flushKeyboard();
  console.beep();
  console.waitForKey();
  console.writeAt(1, 1, std::string(kRows * kColumns, ' '), 7);
  console.locate(1, 1);
  console.setCursor(true);
  console.present();
}

// A run that a reset started and that fails again before the user has chosen anything, or
// a failure before the last reset reached the log-in, would only reset for ever.
bool resetWouldRepeat(SystemState& state) {
  if (state.restartedByReset) return true;
  try {
    return resetBlockPending(state);
  } catch (const RunTimeError&) {
    // When the configuration cannot be read, the failure is taken as a first one and the reset
    // goes ahead.
    return false;
  }
}

}  // namespace

FailureClass failureClass(int runTimeError) {
  switch (runTimeError) {
    case kDiskFull: return FailureClass::DiskFull;
    case kPermissionDenied:
    case kPathFileAccessError: return FailureClass::FileInUse;
    case kOutOfMemory:
    case kOutOfStringSpace: return FailureClass::Memory;
    case kDiskNotReady:
    case kDiskMediaError: return FailureClass::DriveFault;
    default: return FailureClass::Other;
  }
}

int runTimeErrorOf(const std::exception& failure) {
  if (const auto* e = dynamic_cast<const RunTimeError*>(&failure)) return e->code();
  if (dynamic_cast<const std::bad_alloc*>(&failure)) return kOutOfMemory;
  if (dynamic_cast<const std::length_error*>(&failure)) return kOutOfStringSpace;
  // failureClass has no case for this number, so an unexpected exception ends up as Other.
  return kInternalError;
}

void fatalErrorHandler(SystemState& state, int runTimeError, const RestartLauncher& restart) {
  writeLog(state);
  Console& console = state.console;
  console.setTextMode();
  console.setCursor(false);
  console.writeAt(1, 1, std::string(kRows * kColumns, ' '), kWhiteOnBlue);
  messageBox(state, 6, 15, 8, 65, state.colours.overlaidWindow);
  FailureClass failure = failureClass(runTimeError);
  // The disk and file classes are tested first, so the reset block is looked up only for the rest;
  // a reset that would repeat then ends like them, after a key.
  if (failure == FailureClass::DiskFull || failure == FailureClass::FileInUse || resetWouldRepeat(state)) {
    endAfterKey(state, endingMessage(failure));
    return;
  }
  resetSystem(state, resetMessage(failure), restart);
}

void resetSystem(SystemState& state, std::string_view message, const RestartLauncher& restart) {
  showMessage(state, message);
  state.console.beep();
  state.console.delay(kResetMessageMs);
  try {
    // Comes before the lock is given up: the block carries this terminal's number, which another
    // program could claim once it is free.
    writeResetBlock(state);
  } catch (const RunTimeError&) {
    // Without the block the restart asks for the password: still better than stopping.
  }
  // The restarted program claims the terminal number again.
  state.terminalLock.reset();
  // An empty launcher is allowed: the call then returns with the terminal number released.
  if (restart) restart();
}

void runWithFatalErrorHandler(SystemState& state, const std::function<void()>& body, const RestartLauncher& restart) {
  try {
    body();
  } catch (const std::exception& failure) {
    fatalErrorHandler(state, runTimeErrorOf(failure), restart);
  }
}

}  // namespace kl
