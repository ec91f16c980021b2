#include "main/admin/restore_data.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "main/admin/backup_header.h"
#include "main/admin/volume_screen.h"
#include "main/console/boxes.h"
#include "main/console/message_file.h"
#include "main/console/system_state.h"
#include "main/shell/configuration.h"
#include "main/storage/block_copy.h"
#include "main/storage/directory_files.h"
#include "main/storage/form_storage.h"
#include "main/storage/restore_swap.h"
#include "main/text/key_waiting.h"
#include "platform/bytes.h"
#include "platform/keys.h"
#include "platform/run_time_error.h"

namespace kl {

namespace {

constexpr uint64_t kReserve = 5000;

struct CopyItem {
  std::string file;
  std::string caption;
  std::string base;  // the form the file belongs to; empty for the forms directory
};

struct Position {
  size_t item = 0;
  uint64_t resume = 0;  // where the next part is written in the joined file
};

enum class Check { Accepted, NotAccepted, Abandon };

// Why the restore ended before its set was complete.
struct Stopped {};

class Restore {
 public:
  Restore(SystemState& state, FormStorage& storage)
      : state_(state),
        storage_(storage),
        files_(state.files),
        t_(readMessageBlock(state.files, state.messageFileName, kRestoreBlock)) {}

  void run() {
    MaintenanceHold maintenance(storage_.maintenance);
    if (!maintenance.take()) {
      notice(t_[10]);
      return;
    }
    saved_ = state_.console.saveRectangle(6, 5, 16, 75);
    try {
      do {
        if (!firstVolume()) return;  // nothing is staged
      } while (!readSet());
    } catch (const Stopped&) {
      abandonRestoreStaging(files_);
      clearVolumeRows(state_);
      centreOnRow(state_, 12, t_[9]);
      state_.console.delay(1500);
      return;
    }
    commitRestoreStaging(files_);
    state_.console.restoreRectangle(6, 5, saved_);
    messageBox(state_, 8, 10, 10, 70, state_.colours.firstWindow);
    finishRestore(storage_, [&](const std::string& title) {
      state_.console.writeAt(9, 11, std::string(58, ' '), state_.colours.firstWindow);
      centreOnRow(state_, 9, t_[46] + "\"" + title + "\"");
    });
  }

 private:
  std::string onDrive(const std::string& text) const { return std::string(1, drive_) + text; }

  void notice(const std::string& text) {
    messageBox(state_, 8, 10, 14, 70, state_.colours.firstWindow);
    centreOnRow(state_, 11, text);
    state_.console.beep();
    waitForKey(state_, KeyWait{});
  }

  bool firstVolume() {
    for (;;) {
      std::string letter = readConfig(state_, config::backupDrive);
      if (trimRight(letter).empty()) letter = t_[2];
      std::optional<char> chosen = promptForDrive(state_, {t_[3], 18, t_[4], 61, 60, letter});
      if (!chosen) return false;
      drive_ = *chosen;
      writeConfig(state_, config::backupDrive, std::string(1, drive_));
      expectedVolume_ = 1;
      expectedSet_.reset();
      Check check = checkedVolume();
      if (check == Check::Abandon) return false;
      if (check == Check::NotAccepted) continue;
      clearVolumeRows(state_);
      centreOnRow(state_, 12, kindName(header_.kind) + t_[5] + header_.date);
      centreOnRow(state_, 13, t_[6]);
      state_.console.flushKeyboard();
      std::string key = waitForKey(state_, KeyWait{});
      if (key == key::Esc) return false;
      if (key == key::F1) return true;
    }
  }

  std::string kindName(const std::string& kind) const { return kind == t_[58] ? t_[59] : t_[60]; }

  // Every volume read and joined into the staging folder; false when an error on the
  // first volume sends the user back to the drive prompt (nothing stays staged).
  bool readSet() {
    beginRestoreStaging(files_, t_[7], t_[8]);
    position_ = savedPosition_ = {};
    skipped_.clear();
    // Read from the first volume inside the loop, so that a read error on it is handled
    // as one on any copy.
    std::vector<CopyItem> items;
    for (;;) {
      try {
        if (items.empty()) items = copyItems();
        if (items.empty()) throw Stopped{};  // no forms directory: nothing to restore
        if (position_.item == items.size()) break;
        if (skipped_.count(items[position_.item].base)) {
          ++position_.item;  // a form left out before the restart
          continue;
        }
        joinPart(items[position_.item]);
      } catch (const RunTimeError& e) {
        if (!isDriveError(e.code())) throw;
        const CopyItem& item = items.empty() ? directoryItem() : items[position_.item];
        bool onFile = e.code() == kDeviceIoError || e.code() == kDiskMediaError;
        if (onFile) {
          clearVolumeRows(state_);
          centreOnRow(state_, 12, t_[77]);
          centreOnRow(state_, 13, t_[78]);
        }
        std::string key = showError(e.code(), t_[72] + item.caption);
        if (key == key::Esc) throw Stopped{};
        if (onFile && key == key::F1) {
          if (items.empty()) throw Stopped{};  // without the forms directory nothing follows
          skipForm(items, item);
          continue;
        }
        if (expectedVolume_ == 1) {
          abandonRestoreStaging(files_);
          return false;
        }
        // The volume checked again, and its copies made again from where it began.
        position_ = savedPosition_;
        if (!acceptVolume()) throw Stopped{};
      }
    }
    for (const std::string& base : skipped_)
      for (const CopyItem& item : items)
        if (item.base == base) files_.removeIfExists(stagedFileName(item.file));
    return true;
  }

  // A form is restored whole or not at all: a definition without its data (or the other
  // way round) would not fit the file it joined.
  void skipForm(const std::vector<CopyItem>& items, const CopyItem& item) {
    files_.removeIfExists(stagedFileName(item.file));
    if (!item.base.empty()) skipped_.insert(item.base);
    position_ = {position_.item + 1, 0};
    while (position_.item < items.size() && !item.base.empty() && items[position_.item].base == item.base)
      ++position_.item;
  }

  CopyItem directoryItem() const { return {t_[34], "\"" + t_[35] + "\"", {}}; }

  std::vector<CopyItem> copyItems() {
    const std::string directory = onDrive(t_[33]);
    if (files_.fileSize(directory).value_or(0) == 0) return {};
    std::vector<CopyItem> items{directoryItem()};
    std::vector<std::string> records = readDirectoryRecords(files_, directory, FormDirectoryEntry::kLength);
    for (const std::string& record : records) {
      FormDirectoryEntry form = FormDirectoryEntry::fromBytes(record);
      std::string caption = t_[36] + "\"" + form.title + "\"";
      items.push_back({form.fileName + t_[37], caption, form.fileName});
      items.push_back({form.fileName + t_[38], caption, form.fileName});
    }
    return items;
  }

  void joinPart(const CopyItem& item) {
    clearVolumeRows(state_);
    centreOnRow(state_, 12, t_[47] + item.caption);
    std::unique_ptr<File> source = files_.open(onDrive(t_[48]) + item.file, OpenMode::Read);
    uint64_t size = source->size();
    uint64_t free = files_.freeSpace();
    if (size + kReserve > free) {
      clearVolumeRows(state_);
      centreOnRow(state_, 12, t_[49]);
      centreOnRow(state_, 13, t_[50]);
      waitForKey(state_, KeyWait{});
      throw Stopped{};
    }
    std::unique_ptr<File> joined =
        files_.open(stagedFileName(item.file), position_.resume == 0 ? OpenMode::Create : OpenMode::ReadWrite);
    position_.resume += copyRange(*source, 0, *joined, position_.resume, size);
    source.reset();
    joined.reset();
    if (upperCase(item.file) != upperCase(header_.continuingFile)) {
      position_ = {position_.item + 1, 0};
      return;
    }
    ++expectedVolume_;
    clearVolumeRows(state_);
    state_.console.writeAt(12, 17, t_[51] + std::to_string(expectedVolume_) + t_[52], state_.colours.firstWindow);
    waitWithBeeps(state_);
    if (!acceptVolume()) throw Stopped{};
  }

  // The volume check, again and again until the volume is accepted; false when the user
  // abandons the restore.
  bool acceptVolume() {
    for (;;) {
      Check check = checkedVolume();
      if (check == Check::Abandon) return false;
      if (check == Check::Accepted) {
        savedPosition_ = position_;
        return true;
      }
    }
  }

  // The volume check with its drive errors shown: Esc at the error box abandons.
  Check checkedVolume() {
    try {
      return checkVolume();
    } catch (const RunTimeError& e) {
      if (!isDriveError(e.code())) throw;
      return showError(e.code(), t_[73]) == key::Esc ? Check::Abandon : Check::NotAccepted;
    }
  }

  // The key after a refusal: Esc asks whether to abandon.
  Check refuse() {
    std::string key = waitForKey(state_, KeyWait{});
    if (key == key::Esc && askToAbandon(state_, t_[55], t_[56], t_[57])) return Check::Abandon;
    return Check::NotAccepted;
  }

  Check checkVolume() {
    clearVolumeRows(state_);
    const std::string headerFile = onDrive(t_[53]);
    files_.driveFreeSpace(drive_);  // a drive without a folder, or the folder gone, is an error
    std::optional<BackupHeader> found;
    if (files_.fileSize(headerFile).value_or(0) > 0) found = readBackupHeader(files_.readWholeFile(headerFile), t_[61]);
    if (!found) {
      state_.console.beep();
      centreOnRow(state_, 12, t_[54]);
      return refuse();
    }
    header_ = *found;
    if (!expectedSet_) expectedSet_ = header_.setNumber;
    if (header_.setNumber != *expectedSet_) {
      centreOnRow(state_, 12, t_[62]);
      return refuse();
    }
    if (header_.volume != expectedVolume_) {
      centreOnRow(state_, 12, t_[63] + std::to_string(expectedVolume_));
      return refuse();
    }
    if (header_.kind != t_[58]) {
      centreOnRow(state_, 12, t_[66]);
      centreOnRow(state_, 13, t_[67]);
      return refuse();
    }
    try {
      files_.open(onDrive(t_[68]), OpenMode::ReadWrite);
    } catch (const RunTimeError& e) {
      if (e.code() != kPathNotFound && e.code() != kFileNotFound) throw;
      state_.console.beep();
      centreOnRow(state_, 12, t_[69]);
      centreOnRow(state_, 13, t_[70]);
      waitForKey(state_, KeyWait{});
      throw Stopped{};
    }
    files_.remove(onDrive(t_[68]));
    return Check::Accepted;
  }

  static bool isDriveError(int code) {
    switch (code) {
      case kDiskNotReady:
      case kDeviceIoError:
      case kDiskMediaError:
      case kDeviceUnavailable:
      case kPermissionDenied:
      case kFileNotFound:
      case kPathNotFound: return true;
      default: return false;
    }
  }

  // The error box; the key that closed it.
  std::string showError(int code, const std::string& readError) {
    std::string text;
    switch (code) {
      case kDiskNotReady: text = t_[71]; break;
      case kDeviceUnavailable: text = t_[74] + std::string(1, drive_) + t_[75]; break;
      case kPermissionDenied: text = t_[76]; break;
      default: text = readError;  // a read error, a bad disk, a copy missing from the volume
    }
    std::string key = showVolumeError(state_, text, true);
    return key;
  }

  SystemState& state_;
  FormStorage& storage_;
  FileSystem& files_;
  ActionTexts t_;
  std::string saved_;
  char drive_ = 'A';
  int expectedVolume_ = 1;
  std::optional<int32_t> expectedSet_;
  BackupHeader header_;
  Position position_, savedPosition_;
  std::set<std::string> skipped_;
};

}  // namespace

void restoreData(SystemState& state, FormStorage& storage) { Restore(state, storage).run(); }

}  // namespace kl
