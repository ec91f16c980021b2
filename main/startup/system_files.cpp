/*
 * Checks the directory, the drive and the needed files before the start-up goes on.
 * checkSystemFiles runs the tests in a fixed order and stops at the first that refuses: its box is
 * shown, and endAfterRefusal supplies the farewell and the false result. A missing dictionary or a
 * nearly full disk lets the start go on.
 */
#include "main/startup/system_files.h"

#include <array>
#include <string>

#include "main/console/boxes.h"
#include "main/console/message_file.h"
#include "main/console/system_state.h"
#include "main/startup/start_refusal.h"

namespace kl {

namespace {

constexpr const char* kLauncherName = "\"KL\"";
constexpr uint64_t kLowDiskSpace = 1'000'000;
constexpr int kWrongDirectoryPauseMs = 7000;

// An absent file has no size and counts like an empty one.
bool missing(SystemState& state, const char* name) { return state.files.fileSize(name).value_or(0) == 0; }

// Empty, or (the message file) ending before its last block: every screen would then
// lack its texts.
bool missingOrCorrupt(SystemState& state, const char* name) {
  uint64_t size = state.files.fileSize(name).value_or(0);
  // A file of exactly kCommonItemsBlock bytes ends where that block begins, so equality counts as
  // corrupt too.
  return size == 0 || (std::string_view(name) == "KL.MSG" && size <= kCommonItemsBlock);
}

void refuseWrongDirectory(SystemState& state) {
  messageBox(state, 6, 15, 14, 65, state.colours.overlaidWindow);
  state.console.beep();
  sayInBox(state, 8, 19, "            - WRONG DIRECTORY-");
  sayInBox(state, 10, 17, "  To start Kelvane you must change to the");
  sayInBox(state, 11, 17, "  Kelvane Directory with the CD command and");
  sayInBox(state, 12, 17, std::string("  then type ") + kLauncherName);
  state.console.beep();
  // This refusal stays for seven seconds and asks for no key.
  state.console.delay(kWrongDirectoryPauseMs);
}

void refuseFloppyDrive(SystemState& state) {
  messageBox(state, 6, 10, 16, 70, state.colours.overlaidWindow);
  sayInBox(state, 8, 17, "Kelvane can not be run from a floppy drive.");
  sayInBox(state, 10, 17, "Please copy the system files to a new directory");
  sayInBox(state, 11, 17, "on your hard disk.  Change to that directory and");
  sayInBox(state, 12, 17, std::string("restart by typing ") + kLauncherName);
  pressAnyKeyToExit(state, 14, 30);
}

void refuseMissingFile(SystemState& state, const std::string& name) {
  messageBox(state, 6, 10, 15, 70, state.colours.overlaidWindow);
  sayInBox(state, 8, 15, "The System file - " + name + " - is missing or corrupt");
  sayInBox(state, 10, 15, "Please re-copy this file from your original diskettes");
  sayInBox(state, 11, 15, "and start again.");
  pressAnyKeyToExit(state, 13, 28);
}

void warnLowDiskSpace(SystemState& state) {
  messageBox(state, 10, 20, 13, 60, state.colours.overlaidWindow);
  sayInBox(state, 11, 28, "Remaining Disk Space Low");
  sayInBox(state, 12, 28, "          OK");
  state.console.beep();
  state.console.waitForKey();
}

}  // namespace

bool checkSystemFiles(SystemState& state) {
  // Tested first: in a wrong directory the other files would be missing too, and the box would
  // name one of them instead of the real cause.
  if (missing(state, "KL.OVL")) {
    refuseWrongDirectory(state);
    return endAfterRefusal(state);
  }
  std::optional<char> drive = state.files.currentDrive();
  // A system that reports no drive letter passes.
  if (drive && (*drive == 'A' || *drive == 'B')) {
    refuseFloppyDrive(state);
    return endAfterRefusal(state);
  }
  state.dictionaryMissing = missing(state, "KL.D01");

  std::string lastMissing;
  // The loop does not stop at a find, so the last one is named: with KL.PRS and KL.C0 both
  // missing, the box shows KL.C0.
  for (const char* name : {"KL.MSG", "KL.PRS", "KL.REL", "KL.C0"})
    if (missingOrCorrupt(state, name)) lastMissing = name;
  if (!lastMissing.empty()) {
    refuseMissingFile(state, lastMissing);
    return endAfterRefusal(state);
  }

  if (state.files.freeSpace() < kLowDiskSpace) warnLowDiskSpace(state);
  return true;
}

}  // namespace kl
