// Backup and restore of the sample application on a headless terminal, with folders
// standing for the drive: the volumes of a set are the folder's contents taken away
// and brought back, as a user of a folder drive does when asked for the next volume.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>

#include "main/admin/backup_data.h"
#include "main/admin/backup_header.h"
#include "main/admin/restore_data.h"
#include "main/console/screen_dump.h"
#include "main/console/system_state.h"
#include "main/storage/form_locks.h"
#include "main/storage/form_storage.h"
#include "main/storage/pack_form.h"
#include "main/storage/recover_interrupted_work.h"
#include "main/storage/restore_swap.h"
#include "platform/bytes.h"
#include "platform/headless_terminal.h"
#include "platform/keys.h"
#include "platform/posix_file_system.h"
#include "tests/faults/store_checks.h"
#include "tests/support/fault_file_system.h"
#include "tests/support/shipped_files.h"
#include "tests/support/storage_report_log.h"
#include "tests/support/temp_directory.h"

namespace kl {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;  // name -> bytes

// F12 in a script stands for the user changing the volume before pressing a key; the
// screen is looked at before each key is taken.
class VolumeTerminal : public HeadlessTerminal {
 public:
  std::function<void()> changeVolume, beforeKey;
  std::optional<KeyEvent> pollKey() override {
    std::optional<KeyEvent> key = HeadlessTerminal::pollKey();
    if (key && beforeKey) beforeKey();
    if (key && key->text == key::F12 && changeVolume) changeVolume();
    return key;
  }
};

Files filesIn(const fs::path& folder) {
  Files all;
  if (!fs::exists(folder)) return all;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    all[fs::relative(e.path(), folder).string()] = bytes.str();
  }
  return all;
}

struct Workplace {
  explicit Workplace(uint64_t volumeSize)
      : files(data.path(), {{'B', drive.path()}}, {{'B', volumeSize}}), state(terminal, files), storage(files, report) {
    testing::copyBuiltSample(data.path());
    // The drive letter the prompts start from; the tests type over it.
    std::string terminalFile(300, '\0');
    terminalFile[268] = 'B';
    data.write("KL.C1", terminalFile);
    terminal.changeVolume = [this] { takeVolume(); };
    terminal.beforeKey = [this] { seen += screenDump(running->console); };
    state.settings.screenSaver = false;
  }

  // The folder's contents go to the next saved volume (backup) or the next saved volume
  // is put in (restore).
  void takeVolume() {
    if (restoring) {
      fs::remove_all(drive.path());
      fs::create_directories(drive.path());
      if (next < volumes.size())
        for (const auto& [name, bytes] : volumes[next]) {
          fs::create_directories((fs::path(drive.path()) / name).parent_path());
          std::ofstream(fs::path(drive.path()) / name, std::ios::binary) << bytes;
        }
      ++next;
      return;
    }
    volumes.push_back(filesIn(drive.path()));
    fs::remove_all(drive.path());
    fs::create_directories(drive.path());
  }
  void startRestore() {
    restoring = true;
    next = 0;
    takeVolume();
  }

  testing::TempDirectory data, drive;
  VolumeTerminal terminal;
  PosixFileSystem files;
  SystemState state;
  testing::StorageReportLog report;
  FormStorage storage;
  std::vector<Files> volumes;
  bool restoring = false;
  size_t next = 0;
  SystemState* running = &state;
  std::string seen;  // every screen a key was pressed at
};

// The names whose bytes differ between two sets of files, or that only one holds.
std::vector<std::string> differences(const Files& a, const Files& b) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : a)
    if (!b.count(name) || b.at(name) != bytes) names.push_back(name);
  for (const auto& [name, bytes] : b)
    if (!a.count(name)) names.push_back(name);
  return names;
}

// The forms' files and RELATION's as they stand in a data directory.
Files formFiles(const fs::path& folder) {
  Files all;
  for (auto& [name, bytes] : filesIn(folder)) {
    std::string base = name.substr(0, name.find('.'));
    if (isFormLockFileName(name)) continue;  // held by running terminals, never data
    if (base == "CUSTOMER" || base == "ORDERS" || base == "PRODUCT" || base == "RELATION" || name == "BASE.DIR")
      all[name] = bytes;
  }
  return all;
}

// A whole backup of the sample: B typed over the drive (the full field ends the prompt), then F12 (the volume changed)
// at each request for the next one; the last volume stays in the folder.
void backUp(Workplace& w, int volumes) {
  std::string script = "B";
  for (int n = 1; n < volumes; ++n) script += "{F12}";
  w.terminal.type(script);
  backupData(w.state);
  w.takeVolume();
}

TEST(BackupHeader, TheSetNumberComesBackTo1After1000000) {
  EXPECT_EQ(nextBackupSetNumber(0), 1);
  EXPECT_EQ(nextBackupSetNumber(41), 42);
  EXPECT_EQ(nextBackupSetNumber(999'999), 1'000'000);
  EXPECT_EQ(nextBackupSetNumber(1'000'000), 1);
  EXPECT_EQ(nextBackupSetNumber(-5), 1);
}

TEST(BackupHeader, TheDateIsDayFirstOnlyForTheDayFirstOrder) {
  LocalDateTime t{{2024, 3, 7}};
  EXPECT_EQ(backupDate(t, true, "/"), "07/03/24");
  EXPECT_EQ(backupDate(t, false, "/"), "03/07/24");
  BackupHeader h{"DATA", "07/03/24", 2, 77, "C", "ORDERS.DAT"};
  std::string bytes = backupHeaderBytes(h);
  ASSERT_EQ(bytes.size(), 31u);
  EXPECT_EQ(bytes.substr(0, 12), "DATA07/03/24");
  EXPECT_EQ(getInteger(bytes, 12), 2);
  EXPECT_EQ(getLong(bytes, 14), 77);
  EXPECT_EQ(readBackupHeader(bytes, "C")->continuingFile, "ORDERS.DAT");
  EXPECT_FALSE(readBackupHeader(bytes.substr(0, 18), "C"));
}

TEST(Backup, AWholeSampleRoundTripThroughThreeVolumesRestoresEveryRecordAndIndex) {
  Workplace from(75'000);
  backUp(from, 3);
  ASSERT_EQ(from.volumes.size(), 3u);
  for (const Files& volume : from.volumes) {
    ASSERT_TRUE(volume.count("KLBACKUP.HDR"));
    for (const auto& [name, bytes] : volume) EXPECT_LE(bytes.size(), 75'000u - 5000u) << name;
  }
  EXPECT_EQ(getInteger(from.volumes[2].at("KLBACKUP.HDR"), 12), 3);

  // A fresh copy of the sample whose records were changed, restored from the volumes.
  Workplace to(75'000);
  std::string customers = to.data.read("CUSTOMER.DAT");
  customers[100] ^= 1;
  to.data.write("CUSTOMER.DAT", customers);
  to.data.write("CUSTOMER.PPR", "old image");
  to.volumes = from.volumes;
  to.startRestore();
  to.terminal.type("B{F1}{F12}{F12}");
  restoreData(to.state, to.storage);

  // Compared with the original packed in the same way.
  for (std::string base : {"RELATION", "CUSTOMER", "ORDERS", "PRODUCT"}) packForm(from.storage, base, "");
  EXPECT_EQ(differences(formFiles(to.data.path()), formFiles(from.data.path())), std::vector<std::string>{});
  EXPECT_FALSE(to.data.exists("CUSTOMER.PPR"));
  EXPECT_FALSE(fs::exists(to.data.file("RESTORE\xFF.SET")));
  for (std::string base : {"CUSTOMER", "ORDERS", "PRODUCT"}) {
    FormDefinition form = *FormDefinition::read(to.files, "", base, FormLoadSettings{}).form;
    EXPECT_TRUE(testing::compareIndexes(to.files, form).agrees()) << base;
  }
  EXPECT_TRUE(to.data.exists("KL.MNT"));
}

TEST(Backup, AFileOfExactlyTheUsableSpaceSendsFiftyBytesToTheNextVolume) {
  Workplace w(0);
  // BASE.DIR alone, of exactly the usable space when it is copied.
  w.data.write("BASE.DIR", std::string());
  std::string big(20'000, 'x');
  w.data.write("BASE.DIR", big);
  // The volume holds the 19-byte header and an empty KL.TMP-less folder when BASE.DIR goes.
  PosixFileSystem sized(w.data.path(), {{'B', w.drive.path()}}, {{'B', 20'000 + 5000 + 19}});
  SystemState state(w.terminal, sized);
  state.settings.screenSaver = false;
  w.terminal.type("B{F12}");
  backupData(state);
  w.takeVolume();
  ASSERT_EQ(w.volumes.size(), 2u);
  EXPECT_EQ(w.volumes[0].at("KLBACKUP/BASE.DIR").size(), 20'000u - 50u);
  EXPECT_EQ(w.volumes[1].at("KLBACKUP/BASE.DIR"), std::string(50, 'x'));
  EXPECT_EQ(w.volumes[0].at("KLBACKUP.HDR").substr(18), "CBASE.DIR    ");
}

TEST(Backup, AnotherVolumeOfTheSameSetIsRefusedWhateverTheKey) {
  Workplace w(75'000);
  // Volume 1 is put back when volume 2 is asked for: F1 cannot make it volume 2.
  w.terminal.type("B{F1}{F1}{Esc}Y");
  backupData(w.state);
  EXPECT_NE(w.terminal.beeps().size(), 0u);
  std::string header = w.drive.read("KLBACKUP.HDR");
  EXPECT_EQ(getInteger(header, 12), 1);
}

TEST(Backup, AnotherSetsVolumeAsksWhetherToOverwriteIt) {
  Workplace w(1'000'000);
  w.drive.write("KLBACKUP.HDR", backupHeaderBytes({"DATA", "01/02/23", 1, 999, "N", {}}));
  w.terminal.type("B{Esc}N{Esc}Y");
  backupData(w.state);
  EXPECT_EQ(getLong(w.drive.read("KLBACKUP.HDR"), 14), 999);  // never overwritten
  EXPECT_FALSE(fs::exists(w.drive.file("KLBACKUP")));
}

TEST(Restore, WithoutAFormsDirectoryCopiesAndPacksNothing) {
  Workplace w(1'000'000);
  fs::remove(w.data.file("BASE.DIR"));
  fs::create_directories(w.drive.file("KLBACKUP"));
  w.drive.write("KLBACKUP.HDR", backupHeaderBytes({"DATA", "01/02/23", 1, 5, "N", {}}));
  w.drive.write("KLBACKUP/CUSTOMER.DAT", "junk");
  Files before = filesIn(w.data.path());
  w.terminal.type("B{F1}");
  restoreData(w.state, w.storage);
  EXPECT_EQ(differences(filesIn(w.data.path()), before), std::vector<std::string>{});
  EXPECT_TRUE(w.report.events.empty());
}

// A restore stopped with Esc, or by a wrong volume, half way through the set.
TEST(Restore, StoppedHalfWayLeavesTheDataDirectoryByteIdentical) {
  Workplace from(75'000);
  backUp(from, 3);
  for (bool wrongVolume : {false, true}) {
    Workplace to(75'000);
    to.volumes = from.volumes;
    if (wrongVolume) std::swap(to.volumes[1], to.volumes[2]);  // volume 3 where 2 should be
    to.startRestore();
    Files before = filesIn(to.data.path());
    // Esc Y at the refusal of the wrong volume: volume 2 again where 3 should come (the
    // key at the request leaves the folder as it is), or volume 3 where 2 should.
    to.terminal.type(wrongVolume ? "B{F1}{F12}{Esc}Y" : "B{F1}{F12}x{Esc}Y");
    restoreData(to.state, to.storage);
    EXPECT_EQ(differences(filesIn(to.data.path()), before), std::vector<std::string>{}) << wrongVolume;
    EXPECT_NE(screenDump(to.state.console).find("the data directory is unchanged"), std::string::npos);
  }
}

// A crash at each change of a restore: until the set is complete the data stays as it
// was; after that, start-up recovery finishes the swap and the packs.
TEST(Restore, ACrashAnywhereLeavesTheOldDataOrRecoveryFinishesTheNewOne) {
  Workplace from(75'000);
  backUp(from, 3);
  Workplace reference(75'000);
  reference.volumes = from.volumes;
  reference.startRestore();
  reference.terminal.type("B{F1}{F12}{F12}");
  restoreData(reference.state, reference.storage);
  const Files restored = formFiles(reference.data.path());

  for (int64_t crashAt = 0;; crashAt += 7) {
    Workplace to(75'000);
    const Files before = formFiles(to.data.path());
    to.volumes = from.volumes;
    to.startRestore();
    testing::FaultFileSystem faulty(to.files);
    faulty.crashAfter(crashAt);
    SystemState state(to.terminal, faulty);
    state.settings.screenSaver = false;
    FormStorage storage(faulty, to.report);
    to.terminal.type("B{F1}{F12}{F12}");
    bool crashed = false;
    try {
      restoreData(state, storage);
    } catch (const testing::SimulatedCrash&) {
      crashed = true;
    }
    bool reading = fs::exists(to.data.file("RESTORE\xFF"));
    bool committed = fs::exists(to.data.file("RESTORE\xFF.SET"));
    if (reading) {
      EXPECT_EQ(differences(formFiles(to.data.path()), before), std::vector<std::string>{}) << crashAt;
    }
    recoverInterruptedWork(to.storage);
    EXPECT_FALSE(fs::exists(to.data.file("RESTORE\xFF")));
    EXPECT_FALSE(fs::exists(to.data.file("RESTORE\xFF.SET")));
    Files after = formFiles(to.data.path());
    if (reading) {
      EXPECT_EQ(differences(after, before), std::vector<std::string>{}) << crashAt;
    }
    if (committed || !crashed) {
      EXPECT_EQ(differences(after, restored), std::vector<std::string>{}) << crashAt;
    }
    EXPECT_TRUE(after == before || after == restored) << crashAt;
    if (!crashed) break;
  }
}

// A file system for the error cases: the faults of FaultFileSystem and, when set, a data
// directory with only so many bytes free.
class TroubledDisk : public testing::FaultFileSystem {
 public:
  using FaultFileSystem::FaultFileSystem;
  std::optional<uint64_t> dataFree;
  uint64_t freeSpace() override { return dataFree ? *dataFree : FaultFileSystem::freeSpace(); }
};

// The action run on the workplace through the troubled disk.
struct Trouble {
  Workplace& w;
  TroubledDisk disk{w.files};
  SystemState state{w.terminal, disk};
  FormStorage storage{disk, w.report};
  explicit Trouble(Workplace& place) : w(place) {
    state.settings.screenSaver = false;
    w.running = &state;
  }
  ~Trouble() { w.running = &w.state; }
};

struct ErrorCase {
  const char* name;
  std::function<void(Workplace&, TroubledDisk&)> arrange;
  const char* keys;
  const char* shown;
};

// The header of volume n of a saved set, changed.
void changeHeader(Workplace& w, size_t n, const std::function<void(BackupHeader&)>& change) {
  BackupHeader header = *readBackupHeader(w.volumes[n].at("KLBACKUP.HDR"), "C");
  change(header);
  w.volumes[n]["KLBACKUP.HDR"] = backupHeaderBytes(header);
}

// Each error box of the backup, and where the backup goes after it. Esc at the box (or at
// the question that follows) ends the backup; nothing of the data directory changes. The
// box empties the keyboard first: its key comes after a pause.
TEST(Backup, EachVolumeErrorIsShownAndEscEndsTheBackup) {
  const std::vector<ErrorCase> cases = {
      {"a drive letter without a folder", {}, "D{wait 500}{Esc}", "Drive D: is not available"},
      {"the drive's folder gone (no volume in the drive)",
       [](Workplace& w, TroubledDisk&) { fs::remove_all(w.drive.path()); }, "B{wait 500}{Esc}", "Drive not ready"},
      {"a write-protected volume", [](Workplace&, TroubledDisk& disk) { disk.makeReadOnly("B:\\KLBACKUP.HDR"); },
       "B{wait 500}{Esc}", "The backup disk is write-protected"},
      {"a volume too small to take anything", [](Workplace& w, TroubledDisk&) { w.drive.write("big", "x"); },
       "B{wait 500}{Esc}", "Write error on the backup disk"},
      {"a damaged header on the volume", [](Workplace& w, TroubledDisk&) { w.drive.write("KLBACKUP.HDR", "DATA01"); },
       "B{Esc}Y", "F1 - Overwrite it"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    Workplace w(std::string(c.name).find("too small") != std::string::npos ? 4000 : 1'000'000);
    Trouble trouble(w);
    if (c.arrange) c.arrange(w, trouble.disk);
    const Files before = filesIn(w.data.path());
    w.terminal.type(c.keys);
    backupData(trouble.state);
    EXPECT_TRUE(w.terminal.scriptDone());
    EXPECT_NE(w.seen.find(c.shown), std::string::npos) << w.seen;
    EXPECT_FALSE(fs::exists(w.drive.file("KLBACKUP/CUSTOMER.DAT")));
    Files after = filesIn(w.data.path());
    after.erase("KL.C1");  // the drive letter and set number
    Files expected = before;
    expected.erase("KL.C1");
    EXPECT_EQ(differences(after, expected), std::vector<std::string>{});
  }
}

// A full volume half way through: after the error box and F1 at the volume (already this
// set's), the backup starts again from where the volume was taken and ends complete.
TEST(Backup, AFullVolumeHalfWayIsWrittenAgainFromTheVolumesStart) {
  Workplace w(1'000'000);
  Trouble trouble(w);
  trouble.disk.failChange(12, kDiskFull);
  w.terminal.type("B{wait 500}{Enter}{F1}");
  backupData(trouble.state);
  EXPECT_TRUE(w.terminal.scriptDone());
  EXPECT_NE(w.seen.find("Write error on the backup disk"), std::string::npos);
  EXPECT_NE(w.seen.find("This diskette is already in this backup"), std::string::npos);
  Files copies;
  for (const auto& [name, bytes] : filesIn(w.drive.path()))
    if (name.rfind("KLBACKUP/", 0) == 0) copies[name.substr(9)] = bytes;
  Files originals = formFiles(w.data.path());
  originals.erase("RELATION.DAT");
  originals.erase("RELATION.DEF");
  for (auto it = originals.begin(); it != originals.end();)
    it = it->first.find(".DEF") == std::string::npos && it->first.find(".DAT") == std::string::npos &&
                 it->first != "BASE.DIR"
             ? originals.erase(it)
             : std::next(it);
  EXPECT_EQ(differences(copies, originals), std::vector<std::string>{});
}

// Each refusal and error box of the restore; after it Esc and Y (or Esc at the box) stop
// the restore, and the data directory is exactly as it was.
TEST(Restore, EachVolumeErrorIsShownAndTheDataStaysAsItWas) {
  Workplace from(75'000);
  backUp(from, 3);
  const std::vector<ErrorCase> cases = {
      {"an empty drive folder", [](Workplace& w, TroubledDisk&) { w.volumes = {Files{}}, w.startRestore(); }, "B{Esc}Y",
       "This is not a backup diskette"},
      {"a damaged header",
       [](Workplace& w, TroubledDisk&) { w.volumes[0]["KLBACKUP.HDR"] = "DATA01/02/2", w.startRestore(); }, "B{Esc}Y",
       "This is not a backup diskette"},
      {"a backup of another kind",
       [](Workplace& w, TroubledDisk&) {
         changeHeader(w, 0, [](BackupHeader& h) { h.kind = "TEXT"; }), w.startRestore();
       },
       "B{Esc}Y", "This diskette holds a backup of another kind."},
      {"no backup folder on the volume",
       [](Workplace& w, TroubledDisk&) {
         w.volumes = {Files{{"KLBACKUP.HDR", w.volumes[0].at("KLBACKUP.HDR")}}};
         w.startRestore();
       },
       "B{F1}", "There is no backup folder on this drive."},
      {"a drive letter without a folder", {}, "D{wait 500}{Esc}", "Drive D: is not available"},
      {"the drive's folder gone (no volume in the drive)",
       [](Workplace& w, TroubledDisk&) { fs::remove_all(w.drive.path()); }, "B{wait 500}{Esc}", "Drive not ready"},
      {"another set's volume 2",
       [](Workplace& w, TroubledDisk&) {
         changeHeader(w, 1, [](BackupHeader& h) { h.setNumber += 1; }), w.startRestore();
       },
       "B{F1}{F12}{Esc}Y", "This diskette is from another backup set"},
      {"volume 3 where 2 should come",
       [](Workplace& w, TroubledDisk&) { std::swap(w.volumes[1], w.volumes[2]), w.startRestore(); }, "B{F1}{F12}{Esc}Y",
       "Wrong diskette - please insert diskette 2"},
      {"a full data directory", [](Workplace&, TroubledDisk& disk) { disk.dataFree = 20'000; }, "B{F1}x",
       "Not enough disk space to restore this file."},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    Workplace w(75'000);
    w.volumes = from.volumes;
    Trouble trouble(w);
    w.startRestore();
    if (c.arrange) c.arrange(w, trouble.disk);  // those that change the volumes put them in again
    const Files before = filesIn(w.data.path());
    w.terminal.type(c.keys);
    restoreData(trouble.state, trouble.storage);
    EXPECT_TRUE(w.terminal.scriptDone());
    EXPECT_NE(w.seen.find(c.shown), std::string::npos) << w.seen;
    Files after = filesIn(w.data.path());
    after.erase("KL.C1");
    Files expected = before;
    expected.erase("KL.C1");
    EXPECT_EQ(differences(after, expected), std::vector<std::string>{});
    EXPECT_TRUE(w.report.events.empty());
  }
}

// The box of a read error while a copy is joined, as it stood when a key closed it.
struct ReadErrorBox {
  std::vector<std::string> frame;  // rows 17 to 19, columns 14 to 66 (the frame and its margins)
  std::vector<int> attributes;     // of row 18, columns 16 to 64
  std::string row12, row13;        // what the volume box says under it
  int keysBefore = -1;             // how many keys had been taken before the one that closed it
};

// A read error on a copy in the volume (device error 57), and what the key that closes its
// box does: Esc stops with the data as it was, F1 leaves that form out, and another key
// tries again, from the drive prompt on the first volume and from the volume's start on a
// later one. The box (rows 17 to 19, columns 15 to 65) is drawn over the copying screen
// and taken away again.
TEST(Restore, AReadErrorOnACopyIsShownAndItsKeyStopsSkipsOrTriesAgain) {
  Workplace oneVolume(1'000'000), threeVolumes(75'000);
  backUp(oneVolume, 1);
  backUp(threeVolumes, 3);
  // The sets restored without an error: what a restore that goes on must give.
  auto restoredFrom = [](const std::vector<Files>& volumes, const char* keys) {
    Workplace w(75'000);
    w.volumes = volumes;
    w.startRestore();
    w.terminal.type(keys);
    restoreData(w.state, w.storage);
    return formFiles(w.data.path());
  };
  const Files restored = restoredFrom(oneVolume.volumes, "B{F1}");
  const Files restoredFromThree = restoredFrom(threeVolumes.volumes, "B{F1}{F12}{F12}");
  // The file that goes on from volume 1 to volume 2.
  const std::string continuing = readBackupHeader(threeVolumes.volumes[0].at("KLBACKUP.HDR"), "C")->continuingFile;
  ASSERT_FALSE(continuing.empty());

  enum class Then { Stopped, ProductsLeftOut, DrivePromptThenRestored, Restored };
  struct Case {
    const char* name;
    bool threeVolumes;
    std::string unreadable;  // on the volume; for three volumes, failing once volume 2 is in
    const char* keys;
    Then then;
  } cases[] = {
      {"Esc stops the restore", false, "PRODUCT.DAT", "B{F1}{wait 500}{Esc}", Then::Stopped},
      {"F1 leaves the form out", false, "PRODUCT.DAT", "B{F1}{wait 500}{F1}", Then::ProductsLeftOut},
      {"another key on volume 1: the drive prompt again", false, "BASE.DIR", "B{F1}{wait 500}xB{wait 500}{F1}",
       Then::DrivePromptThenRestored},
      {"another key on volume 2: the volume checked again, its copies again", true, continuing,
       "B{F1}{F12}{wait 500}x{F12}", Then::Restored},
  };
  // The caption of each copy: the forms directory, or the form by its title.
  const std::map<std::string, std::string> titles = {{"BASE", "\"Form Directory\""},
                                                     {"CUSTOMER", "Form \"Customers\""},
                                                     {"ORDERS", "Form \"Orders\""},
                                                     {"PRODUCT", "Form \"Products\""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Workplace w(c.threeVolumes ? 75'000 : 1'000'000);
    w.volumes = c.threeVolumes ? threeVolumes.volumes : oneVolume.volumes;
    // The data directory's own customers and products differ from the backup's.
    for (const char* file : {"CUSTOMER.DAT", "PRODUCT.DAT"}) {
      std::string bytes = w.data.read(file);
      size_t at =
          bytes.find("Nautical Books Ltd") != std::string::npos ? bytes.find("Nautical Books Ltd") : bytes.find("Ltd");
      ASSERT_NE(at, std::string::npos) << file;
      bytes[at] = '#';
      w.data.write(file, bytes);
    }
    Trouble trouble(w);
    const std::string unreadable = "B:\\KLBACKUP\\" + c.unreadable;
    if (c.threeVolumes) {
      w.terminal.changeVolume = [&] {
        w.takeVolume();
        if (w.next == 2) trouble.disk.failNextReadOf(unreadable);
      };
    } else {
      trouble.disk.failNextReadOf(unreadable);
    }
    std::optional<ReadErrorBox> box;
    std::vector<std::string> screens;  // at each key
    w.terminal.beforeKey = [&] {
      const Console& console = trouble.state.console;
      if (!box && screenText(console, 18, 16, 64).find("Read error") != std::string::npos) {
        box = ReadErrorBox{};
        for (int row : {17, 18, 19}) box->frame.push_back(screenText(console, row, 14, 66));
        for (int column = 16; column <= 64; ++column) box->attributes.push_back(console.readAttributeAt(18, column));
        box->row12 = screenText(console, 12, 11, 68);
        box->row13 = screenText(console, 13, 11, 68);
        box->keysBefore = static_cast<int>(screens.size());
      }
      screens.push_back(screenDump(console));
    };
    w.startRestore();
    const Files before = filesIn(w.data.path());
    const size_t beepsBefore = w.terminal.beeps().size();
    w.terminal.type(c.keys);
    restoreData(trouble.state, trouble.storage);
    EXPECT_TRUE(w.terminal.scriptDone());
    EXPECT_GT(w.terminal.beeps().size(), beepsBefore);

    ASSERT_TRUE(box) << (screens.empty() ? "" : screens.back());
    const std::string text = "Read error: " + titles.at(c.unreadable.substr(0, c.unreadable.find('.')));
    // Centred: (80 - length) / 2, a half going to the even neighbour.
    const int column = static_cast<int>(std::nearbyint((80.0 - static_cast<double>(text.size())) / 2));
    std::string middle = std::string(49, ' ');
    middle.replace(static_cast<size_t>(column - 16), text.size(), text);
    EXPECT_EQ(box->frame,
              (std::vector<std::string>{" \xC9" + std::string(49, '\xCD') + "\xBB ", " \xBA" + middle + "\xBA ",
                                        " \xC8" + std::string(49, '\xCD') + "\xBC "}));
    EXPECT_EQ(box->attributes[static_cast<size_t>(column - 16)], trouble.state.colours.firstWindow);
    EXPECT_EQ(trim(box->row12), "F1 - Skip this file and go on");
    EXPECT_EQ(trim(box->row13), "Esc - Stop   Other key - Try again");
    EXPECT_EQ(box->row12.find("F1"), static_cast<size_t>(26 - 11));  // 29 characters: column 26
    // The key after it sees the screen put back; after another key on volume 1 that key
    // is the drive letter, typed at the prompt.
    const size_t next = static_cast<size_t>(box->keysBefore + 1);
    if (next < screens.size()) {
      EXPECT_EQ(screens[next].find("Read error"), std::string::npos);
    }
    if (c.then == Then::DrivePromptThenRestored) {
      ASSERT_LT(next, screens.size());
      EXPECT_NE(screens[next].find("Drive letter to restore from :"), std::string::npos) << screens[next];
    }

    if (c.then == Then::Stopped) {
      Files all = filesIn(w.data.path()), expected = before;
      all.erase("KL.C1");  // the drive letter
      expected.erase("KL.C1");
      EXPECT_EQ(differences(all, expected), std::vector<std::string>{});
      EXPECT_NE(screenDump(trouble.state.console).find("the data directory is unchanged"), std::string::npos);
      continue;
    }
    Files after = formFiles(w.data.path());
    if (c.then == Then::ProductsLeftOut) {
      // Products keeps the data directory's own files, packed with the rest.
      EXPECT_EQ(differences(after, restored), std::vector<std::string>{"PRODUCT.DAT"});
      EXPECT_NE(after.at("PRODUCT.DAT").find("#autical Books Ltd"), std::string::npos);
    } else {
      EXPECT_EQ(differences(after, c.threeVolumes ? restoredFromThree : restored), std::vector<std::string>{});
    }
    for (std::string base : {"CUSTOMER", "ORDERS", "PRODUCT"}) {
      FormDefinition form = *FormDefinition::read(w.files, "", base, FormLoadSettings{}).form;
      EXPECT_TRUE(testing::compareIndexes(w.files, form).agrees()) << base;
    }
  }
}

}  // namespace
}  // namespace kl
