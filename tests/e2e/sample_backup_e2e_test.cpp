// The sample application in a real terminal: "Back up the data" from the Maintenance menu
// onto a folder drive whose volumes are small enough to need three, then, in a fresh copy
// of the sample whose last customer was deleted on the entry screen, "Restore the data"
// from those volumes. The customer is back on the browse screen, and every form equals
// the backed-up one once that is packed too, with indexes that agree with the records.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "main/storage/form_definition.h"
#include "main/storage/form_storage.h"
#include "main/storage/pack_form.h"
#include "platform/posix_file_system.h"
#include "tests/faults/store_checks.h"
#include "tests/support/shipped_files.h"
#include "tests/support/storage_report_log.h"
#include "tests/support/temp_directory.h"
#include "tests/support/tmux_session.h"

namespace kl {
namespace {

namespace fs = std::filesystem;

constexpr int kVolumeSize = 75'000;

// Moves everything in one folder into another (made empty first), as a user changing the
// volume of a folder drive does.
void moveContents(const fs::path& from, const fs::path& to) {
  fs::remove_all(to);
  fs::create_directories(to);
  for (const auto& entry : fs::directory_iterator(from)) fs::rename(entry.path(), to / entry.path().filename());
}

void copyContents(const fs::path& from, const fs::path& to) {
  fs::remove_all(to);
  fs::copy(from, to, fs::copy_options::recursive);
}

std::string command(const fs::path& drive) {
  return "KL_DRIVE_C=" + drive.string() + " KL_DRIVE_C_SIZE=" + std::to_string(kVolumeSize) + " KLP=harbour ./KL";
}

enum class Awaited { Request, Ended, TimedOut };

// Waits until the screen asks for the next volume, or the action's box has gone.
Awaited awaitVolumeRequest(testing::TmuxSession& term, const std::string& request, const std::string& box) {
  for (int waited = 0; waited < 10000; waited += 50) {
    std::string screen = term.capture();
    if (screen.find(request) != std::string::npos) return Awaited::Request;
    if (screen.find(box) == std::string::npos) return Awaited::Ended;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return Awaited::TimedOut;
}

void leave(testing::TmuxSession& term) {
  term.sendKeys("Escape");
  ASSERT_TRUE(term.waitFor("Finished (y/n)")) << term.capture();
  term.sendKeys("y", true);
  ASSERT_TRUE(term.waitFor("Thank you for using Kelvane")) << term.capture();
}

void openMaintenance(testing::TmuxSession& term) {
  ASSERT_TRUE(term.waitFor("7   Maintenance", 15000)) << term.capture();
  term.sendKeys("7", true);
  ASSERT_TRUE(term.waitFor("6   Back up the data")) << term.capture();
}

// The bytes of the forms' files and RELATION's, by name.
std::map<std::string, std::string> formFiles(const fs::path& folder) {
  std::map<std::string, std::string> all;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    std::string base = name.substr(0, name.find('.'));
    std::string extension = name.substr(name.find('.') + 1);
    bool form = base == "CUSTOMER" || base == "ORDERS" || base == "PRODUCT" || base == "RELATION";
    if (name == "BASE.DIR" || (form && extension != "LOC")) {
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream bytes;
      bytes << in.rdbuf();
      all[name] = bytes.str();
    }
  }
  return all;
}

TEST(SampleBackup, TheSampleBackedUpOnThreeVolumesIsRestoredIntoAChangedCopy) {
  testing::TempDirectory original, changed, drive, kept;
  testing::copyBuiltSample(original.path());
  testing::copyBuiltSample(changed.path());
  const fs::path from = original.path(), to = changed.path();

  // The backup: C typed over the drive letter, and each full volume taken out of the folder.
  std::vector<fs::path> volumes;
  {
    testing::TmuxSession term(command(drive.path()), from);
    openMaintenance(term);
    term.sendKeys("6", true);
    ASSERT_TRUE(term.waitFor("Drive letter for the backup :")) << term.capture();
    term.sendKeys("C", true);
    for (int volume = 2;; ++volume) {
      std::string request = "Insert backup diskette " + std::to_string(volume) + " and press any key";
      Awaited seen = awaitVolumeRequest(term, request, "Drive letter for the backup :");
      ASSERT_NE(seen, Awaited::TimedOut) << term.capture();
      volumes.push_back(fs::path(kept.path()) / std::to_string(volume - 1));
      moveContents(drive.path(), volumes.back());
      if (seen == Awaited::Ended) break;
      term.sendKeys("x", true);
    }
    ASSERT_TRUE(term.waitFor("6   Back up the data")) << term.capture();
    term.sendKeys("Escape");
    ASSERT_TRUE(term.waitForGone("6   Back up the data")) << term.capture();
    leave(term);
  }
  ASSERT_EQ(volumes.size(), 3u);
  for (const fs::path& volume : volumes) ASSERT_TRUE(fs::exists(volume / "KLBACKUP.HDR")) << volume;

  // The last customer deleted in the fresh copy, then the restore from the three volumes.
  std::string customer;
  {
    testing::TmuxSession term(command(drive.path()), to);
    ASSERT_TRUE(term.waitFor("1   Customers", 15000)) << term.capture();
    term.sendKeys("1", true);
    ASSERT_TRUE(term.waitFor("New Record")) << term.capture();
    term.sendKeys("F4");
    ASSERT_TRUE(term.waitFor(" of ")) << term.capture();
    std::string screen = term.capture();
    size_t name = screen.find("Name ");
    ASSERT_NE(name, std::string::npos) << screen;
    name = screen.find_first_not_of(' ', name + 4);
    customer = screen.substr(name, screen.find("  ", name) - name);
    ASSERT_FALSE(customer.empty()) << screen;
    term.sendKeys("F7");
    ASSERT_TRUE(term.waitFor("Delete this record ? (y/n)")) << term.capture();
    term.sendKeys("y", true);
    ASSERT_TRUE(term.waitFor(" deleted")) << term.capture();
    term.sendKeys("Escape");
    openMaintenance(term);

    copyContents(volumes[0], drive.path());
    term.sendKeys("7", true);
    ASSERT_TRUE(term.waitFor("Drive letter to restore from :")) << term.capture();
    term.sendKeys("C", true);
    ASSERT_TRUE(term.waitFor("Kelvane backup made on")) << term.capture();
    term.sendKeys("F1");
    for (size_t volume = 2; volume <= volumes.size(); ++volume) {
      ASSERT_TRUE(term.waitFor("Insert backup diskette " + std::to_string(volume))) << term.capture();
      copyContents(volumes[volume - 1], drive.path());
      term.sendKeys("x", true);
    }
    // The set read, the packs run; then the menu is back.
    ASSERT_TRUE(term.waitForGone("Drive letter to restore from :", 20000)) << term.capture();
    ASSERT_TRUE(term.waitForGone("Rebuilding the indexes of", 20000)) << term.capture();
    ASSERT_TRUE(term.waitFor("6   Back up the data")) << term.capture();
    term.sendKeys("Escape");
    ASSERT_TRUE(term.waitFor("4   Browse records")) << term.capture();
    term.sendKeys("4", true);
    ASSERT_TRUE(term.waitFor("1   Browse customers")) << term.capture();
    term.sendKeys("1", true);
    ASSERT_TRUE(term.waitFor("Viewing ")) << term.capture();
    term.sendKeys("F4");
    ASSERT_TRUE(term.waitFor(customer)) << term.capture();
    EXPECT_EQ(term.capture().find(" deleted"), std::string::npos) << term.capture();
    term.sendKeys("Escape");
    ASSERT_TRUE(term.waitFor("1   Browse customers")) << term.capture();
    term.sendKeys("Escape");
    ASSERT_TRUE(term.waitForGone("1   Browse customers")) << term.capture();
    leave(term);
  }

  // The restored forms are the backed-up ones packed, indexes and all.
  PosixFileSystem originalFiles(from.string(), {});
  testing::StorageReportLog report;
  FormStorage storage(originalFiles, report);
  for (std::string base : {"RELATION", "CUSTOMER", "ORDERS", "PRODUCT"}) packForm(storage, base, "");
  std::map<std::string, std::string> restored = formFiles(to), expected = formFiles(from);
  for (const auto& [name, bytes] : expected) EXPECT_TRUE(restored.count(name) && restored[name] == bytes) << name;
  PosixFileSystem files(to.string(), {});
  for (std::string base : {"CUSTOMER", "ORDERS", "PRODUCT"}) {
    FormDefinition form = *FormDefinition::read(files, "", base, FormLoadSettings{}).form;
    testing::IndexAgreement agreement = testing::compareIndexes(files, form);
    EXPECT_TRUE(agreement.agrees()) << base << ": " << agreement.describe();
  }
}

}  // namespace
}  // namespace kl
