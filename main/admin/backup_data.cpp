#include "main/admin/backup_data.h"

#include <algorithm>
#include <string>
#include <vector>

#include "main/admin/backup_header.h"
#include "main/admin/volume_screen.h"
#include "main/console/message_file.h"
#include "main/console/system_state.h"
#include "main/shell/configuration.h"
#include "main/storage/block_copy.h"
#include "main/storage/directory_files.h"
#include "main/storage/restore_swap.h"
#include "main/text/key_waiting.h"
#include "platform/keys.h"
#include "platform/run_time_error.h"

namespace kl {

namespace {

constexpr uint64_t kReserve = 5000;  // left free on every volume

struct CopyItem {
  std::string file;
  std::string caption;
};

// Where the copying stands: the file being copied, the byte of it where the next part
// starts, and the bytes of a split file still to copy (0 when none).
struct Position {
  size_t item = 0;
  uint64_t resume = 0;
  uint64_t remaining = 0;
};

enum class Check { Accepted, Again, Abandon };

class Backup {
 public:
  explicit Backup(SystemState& state)
      : state_(state), t_(readMessageBlock(state.files, state.messageFileName, kBackupBlock)) {}

  void run() {
    if (!firstVolume()) return;
    header_.setNumber = nextBackupSetNumber(readConfig(state_, config::backupSetNumber));
    writeConfig(state_, config::backupSetNumber, header_.setNumber);
    if (!attempt([&] { state_.files.writeWholeFile(onDrive(t_[9]), backupHeaderBytes(header_)); })) return;
    std::vector<CopyItem> items = copyItems();
    while (position_.item < items.size()) {
      bool goOn = true;
      if (!attempt([&] { goOn = copyPart(items[position_.item]); })) return;
      if (!goOn) return;
    }
  }

 private:
  std::string onDrive(const std::string& text) const { return std::string(1, drive_) + text; }
  bool onFloppy() const { return std::string(1, drive_) == t_[36] || std::string(1, drive_) == t_[37]; }

  // The drive prompt and the first volume's check, until one is accepted.
  bool firstVolume() {
    header_ = BackupHeader{
        t_[6], backupDate(state_.console.now(), t_[7] == state_.settings.dateOrder, t_[8]), 1, 0, t_[4], {}};
    for (;;) {
      std::optional<char> letter =
          promptForDrive(state_, {t_[2], 19, t_[3], 60, 59, readConfig(state_, config::backupDrive)});
      if (!letter) return false;
      drive_ = *letter;
      writeConfig(state_, config::backupDrive, std::string(1, drive_));
      Check check = Check::Again;
      try {
        while ((check = checkVolume()) == Check::Again) {
        }
      } catch (const RunTimeError& e) {
        if (!isDriveError(e.code())) throw;
        showError(e.code());
        if (lastErrorKey_ == key::Esc) return false;
        continue;
      }
      if (check == Check::Abandon) return false;
      saved_ = position_;
      return true;
    }
  }

  std::vector<CopyItem> copyItems() {
    const std::string directory = t_[20];
    if (state_.files.fileSize(directory).value_or(0) == 0) return {};
    std::vector<CopyItem> items{{directory, "\"" + t_[21] + "\""}};
    for (const FormDirectoryEntry& form : readFormDirectory(state_.files)) {
      std::string caption = t_[22] + "\"" + form.title + "\"";
      items.push_back({form.fileName + t_[23], caption});
      items.push_back({form.fileName + t_[24], caption});
    }
    return items;
  }

  // One part of the file: all of what is left when it fits, else as much as the volume
  // takes, and then the next volume. False when the user abandons the backup.
  bool copyPart(const CopyItem& item) {
    FileSystem& files = state_.files;
    if (!files.exists(item.file)) {  // a form without a data file yet: nothing to copy
      position_ = {position_.item + 1, 0, 0};
      return true;
    }
    clearVolumeRows(state_);
    centreOnRow(state_, 12, t_[30] + item.caption);
    std::unique_ptr<File> source = files.open(item.file, OpenMode::Read);
    uint64_t amount = position_.remaining > 0 ? position_.remaining : source->size();
    uint64_t free = files.driveFreeSpace(drive_);
    uint64_t usable = free > kReserve ? free - kReserve : 0;
    // A volume that takes nothing at all would only ask for volume after volume.
    if (usable == 0 && volumeEmpty_) throw RunTimeError(kDiskFull, "no room on the backup volume");
    std::unique_ptr<File> copy = files.open(onDrive(t_[31]) + item.file, OpenMode::Create);
    volumeEmpty_ = false;
    if (amount < usable) {
      copyRange(*source, position_.resume, *copy, 0, amount);
      position_ = {position_.item + 1, 0, 0};
      return true;
    }
    // At least 50 bytes go on to the next volume, so that a file never ends exactly at
    // a volume's end with nothing left to continue.
    files.open(onDrive(t_[9]), OpenMode::ReadWrite)
        ->writeAt(kBackupHeaderNameOffset, continuationBytes(t_[32], item.file));
    uint64_t part = usable;
    position_.remaining = amount - usable;
    if (position_.remaining == 0) {
      position_.remaining = std::min<uint64_t>(50, amount);
      part = amount - position_.remaining;
    }
    position_.resume += copyRange(*source, position_.resume, *copy, 0, part);
    source.reset();
    copy.reset();
    ++header_.volume;
    return nextVolume();
  }

  bool nextVolume() {
    clearVolumeRows(state_);
    state_.console.writeAt(12, 17, t_[33] + std::to_string(header_.volume) + t_[34], state_.colours.firstWindow);
    waitWithBeeps(state_);
    Check check;
    while ((check = checkVolume()) == Check::Again) {
    }
    saved_ = position_;
    return check == Check::Accepted;
  }

  Check checkVolume() {
    FileSystem& files = state_.files;
    const std::string headerFile = onDrive(t_[9]);
    files.driveFreeSpace(drive_);  // a drive without a folder, or the folder gone, is an error
    clearVolumeRows(state_);
    if (files.fileSize(headerFile).value_or(0) > 0) {
      std::optional<BackupHeader> found = readBackupHeader(files.readWholeFile(headerFile), t_[32]);
      BackupHeader other = found.value_or(BackupHeader{});
      state_.console.beep();
      bool sameSet = found && other.setNumber == header_.setNumber;
      if (sameSet && other.volume == header_.volume) {
        centreOnRow(state_, 12, t_[51]);
      } else if (sameSet) {
        centreOnRow(state_, 12, t_[52]);
      } else if (onFloppy()) {
        centreOnRow(state_, 12, t_[53] + std::to_string(other.volume) + t_[54] + other.kind + t_[55] + other.date);
        state_.console.writeAt(13, 14, t_[56], state_.colours.firstWindow);
      } else {
        centreOnRow(state_, 12, other.kind + t_[57] + other.date);
        centreOnRow(state_, 13, t_[58]);
      }
      std::string key = waitForKey(state_, KeyWait{});
      if (key == key::Esc) return askToAbandon(state_, t_[59], t_[46], t_[47]) ? Check::Abandon : Check::Again;
      // Another part of this very set is never written over.
      if (key != key::F1 || (sameSet && other.volume != header_.volume)) return Check::Again;
    } else if (holdsOldFiles()) {
      state_.console.beep();
      if (onFloppy()) {
        state_.console.writeAt(12, 23, t_[38], state_.colours.firstWindow);
        state_.console.writeAt(13, 14, t_[39], state_.colours.firstWindow);
      } else {
        state_.console.writeAt(12, 23, t_[40] + std::string(1, drive_) + t_[41], state_.colours.firstWindow);
        state_.console.writeAt(13, 12, t_[42] + "\"" + t_[43] + "\"" + t_[44], state_.colours.firstWindow);
      }
      std::string key = waitForKey(state_, KeyWait{});
      if (key == key::Esc) return askToAbandon(state_, t_[45], t_[46], t_[47]) ? Check::Abandon : Check::Again;
      if (key != key::F1) return Check::Again;
      if (onFloppy()) {
        clearVolumeRows(state_);
        centreOnRow(state_, 12, t_[48]);
        clearVolume(t_[35]);
      }
    }
    accept();
    return Check::Accepted;
  }

  // Old copies in the backup folder.
  bool holdsOldFiles() {
    if (!inBackupFolder(t_[35]) || !state_.files.exists(onDrive(t_[41]))) return false;
    return !state_.files.find(onDrive(t_[35])).empty();
  }

  // Clearing touches the backup folder only, whatever the message file says.
  bool inBackupFolder(const std::string& pattern) const {
    const std::string folder = t_[41] + "\\";
    return !t_[41].empty() && pattern.size() > folder.size() && pattern.compare(0, folder.size(), folder) == 0 &&
           pattern.find('\\', folder.size()) == std::string::npos;
  }

  void clearVolume(const std::string& pattern, const std::string& createName = {}) {
    if (!inBackupFolder(pattern) || !state_.files.exists(onDrive(t_[41]))) return;
    clearMatchingFiles(state_.files, onDrive(createName.empty() ? t_[60] : createName), onDrive(pattern));
  }

  void accept() {
    FileSystem& files = state_.files;
    header_.marker = t_[4];
    header_.continuingFile.clear();
    files.writeWholeFile(onDrive(t_[9]), backupHeaderBytes(header_));
    if (!files.exists(onDrive(t_[41]))) files.makeDirectory(onDrive(t_[41]));
    clearVolumeRows(state_);
    centreOnRow(state_, 12, t_[48]);
    clearVolume(t_[61], t_[60]);
    volumeEmpty_ = true;
  }

  static bool isDriveError(int code) {
    switch (code) {
      case kTooManyFiles:
      case kDiskNotReady:
      case kDeviceIoError:
      case kDiskFull:
      case kDiskMediaError:
      case kDeviceUnavailable:
      case kPermissionDenied:
      case kPathNotFound: return true;
      default: return false;
    }
  }

  std::string errorText(int code) const {
    switch (code) {
      case kTooManyFiles: return t_[62];
      case kDiskNotReady: return t_[63];
      case kDiskMediaError: return t_[65];
      case kDeviceUnavailable: return t_[66] + std::string(1, drive_) + t_[67];
      case kPermissionDenied: return t_[68];
      default: return t_[64];  // a write error, a full volume
    }
  }

  // The error box; lastErrorKey_ is the key that closed it (empty after the media
  // error's pause).
  void showError(int code) { lastErrorKey_ = showVolumeError(state_, errorText(code), code != kDiskMediaError); }

  // Runs work on the backup drive; a drive error is shown, and the backup goes on from
  // what was current when the present volume was accepted. False when it ends.
  template <typename Work>
  bool attempt(Work work) {
    for (;;) {
      try {
        work();
        return true;
      } catch (const RunTimeError& e) {
        if (!isDriveError(e.code())) throw;
        if (e.code() == kTooManyFiles && !onFloppy()) {
          showVolumeError(state_, errorText(e.code()), false);
          return false;
        }
        showError(e.code());
        if (lastErrorKey_ == key::Esc) return false;
      }
      try {
        Check check;
        while ((check = checkVolume()) == Check::Again) {
        }
        if (check == Check::Abandon) return false;
      } catch (const RunTimeError& e) {
        if (!isDriveError(e.code())) throw;
        continue;
      }
      position_ = saved_;
      return true;
    }
  }

  SystemState& state_;
  ActionTexts t_;
  char drive_ = 'A';
  BackupHeader header_;
  Position position_, saved_;
  bool volumeEmpty_ = true;  // nothing copied to the present volume yet
  std::string lastErrorKey_;
};

}  // namespace

void backupData(SystemState& state) { Backup(state).run(); }

}  // namespace kl
