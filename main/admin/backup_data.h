#pragma once
// "Backup Data": BASE.DIR and each listed form's definition and data file copied to the
// backup folder of a drive, a file that does not fit split over as many volumes as it
// takes. Every volume carries the backup header file (backup_header.h).
//
// On Linux a drive letter is a folder (KL_DRIVE_x); its usable space is what
// driveFreeSpace reports less 5000 bytes, and a "volume change" is the user emptying or
// replacing the folder's contents when asked for the next volume.

namespace kl {

struct SystemState;

void backupData(SystemState& state);

}  // namespace kl
