// The real program packs a form of 20,000 records with two indexes, run from a batch
// menu in its own process, and is killed with SIGKILL at 30 random moments of the pack (10 under the sanitizers).
// Each time the start-up recovery that follows gives the form every live record once, in
// order, with indexes that agree; the last time the program's own next start does it.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <thread>

#include "main/storage/form_definition.h"
#include "main/storage/form_storage.h"
#include "main/storage/index_store.h"
#include "main/storage/maintenance_lock.h"
#include "main/storage/recover_interrupted_work.h"
#include "platform/bytes.h"
#include "platform/posix_file_system.h"
#include "tests/faults/store_checks.h"
#include "tests/storage/storage_fixtures.h"
#include "tests/support/menu_fixtures.h"
#include "tests/support/sanitizer_build.h"
#include "tests/support/shipped_files.h"
#include "tests/support/storage_report_log.h"
#include "tests/support/temp_directory.h"
#include "tests/support/tmux_session.h"

namespace kl {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRecords = 20000;
constexpr int kKills = testing::kSanitizerBuild ? 10 : 30;
constexpr size_t kLength = 3 + 20 + 8 + 20;  // NAME and AMOUNT indexed, NOTE

// Every tenth record deleted; about one name in seven shared.
std::string orders() {
  std::mt19937 random(7);
  std::string data;
  for (int i = 1; i <= kRecords; ++i)
    data += std::string(1, i % 10 == 0 ? 'D' : 'L') + std::string(2, '\0') +
            padText("Customer " + std::to_string(random() % (kRecords / 7)), 20) +
            doubleBytes(double(random() % 100000) / 100) + padText("order " + std::to_string(i), 20);
  return data;
}

std::vector<std::string> liveRecords(const std::string& data) {
  std::vector<std::string> live;
  for (size_t at = 0; at + kLength <= data.size(); at += kLength)
    if (data[at] == 'L') live.push_back(data.substr(at, kLength));
  return live;
}

class PackKill : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::path bin = fs::absolute(testing::TmuxSession::binDirectory());
    for (const char* shipped : {"KL.MSG", "KL.PRS", "KL.C0", "KL.MEN", "KL.REL", "RELATION.DAT", "RELATION.6"})
      dir.write(shipped, testing::shippedFile(shipped));
    for (const char* program : {"KL", "KL.OVL"}) fs::create_symlink(bin / program, dir.file(program));
    dir.write("MENUS.DAT",
              testing::menuDefinitions(
                  {{"Packer", "Packer", "PACKER", {{1, "Pack", "Pack", "Big orders"}}, "Batch Execute"},
                   {"Checker", "Checker", "CHECKER", {{1, "Leave", "Exit to DOS", ""}}, "Batch Execute"}}));
    dir.write("BASE.DIR", testing::formDirectoryEntry("Big orders", "BIGORD"));
    testing::DefinitionSpec spec;
    spec.fields = {{.name = "NAME", .length = 20, .indexed = "Yes"},
                   {.name = "AMOUNT", .type = "FIXED POINT", .length = 8, .indexed = "Yes", .decimals = "2"},
                   {.name = "NOTE", .length = 20}};
    spec.title = "Big orders";
    dir.write("BIGORD.DEF", spec.bytes());
    const std::string data = orders();
    dir.write("BIGORD.DAT", data);
    testing::StorageReportLog quiet;
    IndexStore indexes(files, quiet);
    indexes.buildIndex("BIGORD", int(kLength), 20, 3, 1, "NAME", 'T');
    indexes.buildIndex("BIGORD", int(kLength), 8, 23, 2, "AMOUNT", 'N');
    live = liveRecords(data);
    for (const char* name : {"BIGORD.DAT", "BIGORD.1", "BIGORD.2"}) before[name] = dir.read(name);
  }

  // The form as it was before any pack.
  void restore() {
    for (const char* left : {"BIGORD.PAK", "BIGORD.DAT", "BIGORD.1", "BIGORD.2"}) fs::remove(dir.file(left));
    for (const auto& [name, bytes] : before) dir.write(name, bytes);
  }

  // The program started with a password in a terminal of its own; pid: the process it
  // runs as.
  std::unique_ptr<testing::TmuxSession> start(const std::string& password, int& pid) {
    fs::remove(dir.file("KL.PID"));
    auto session = std::make_unique<testing::TmuxSession>(
        "sh -c 'echo $$ > KL.PID; KLP=" + password + " exec ./KL.OVL'", dir.path());
    EXPECT_TRUE(waitUntil([&] { return dir.exists("KL.PID") && !dir.read("KL.PID").empty(); }));
    pid = std::atoi(dir.read("KL.PID").c_str());
    return session;
  }

  // Waits until the condition holds; false after the time.
  template <typename Condition>
  bool waitUntil(Condition condition, int milliseconds = 10000) {
    auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (!condition())
      if (Clock::now() > end)
        return false;
      else
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    return true;
  }

  void expectTheFormWhole() {
    EXPECT_FALSE(dir.exists("BIGORD.PAK"));
    EXPECT_TRUE(liveRecords(dir.read("BIGORD.DAT")) == live) << "the live records are not the ones there were";
    FormDefinition form = *FormDefinition::read(files, "", "BIGORD", FormLoadSettings{}).form;
    testing::IndexAgreement agreement = testing::compareIndexes(files, form);
    EXPECT_TRUE(agreement.agrees()) << agreement.describe().substr(0, 2000);
  }

  testing::TempDirectory dir;
  PosixFileSystem files{dir.path(), {}};
  std::vector<std::string> live;
  std::map<std::string, std::string> before;
};

TEST_F(PackKill, EveryLiveRecordSurvivesAKillAtAnyMoment) {
  // How long the pack takes, from the rename of the data file to the end.
  int pid = 0;
  auto session = start("PACKER", pid);
  ASSERT_TRUE(waitUntil([&] { return dir.exists("BIGORD.PAK"); })) << session->capture();
  auto packStart = Clock::now();
  ASSERT_TRUE(waitUntil([&] { return !dir.exists("BIGORD.PAK"); })) << session->capture();
  auto packTime = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - packStart);
  session.reset();
  expectTheFormWhole();
  ASSERT_EQ(dir.read("BIGORD.DAT").size(), live.size() * kLength) << "the pack did not complete";

  std::mt19937 random(2024);
  int killedDuringThePack = 0;
  for (int kill = 1; kill <= kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    restore();
    session = start("PACKER", pid);
    ASSERT_TRUE(waitUntil([&] { return dir.exists("BIGORD.PAK"); })) << session->capture();
    std::this_thread::sleep_for(std::chrono::microseconds(random() % (packTime.count() + 1)));
    killedDuringThePack += dir.exists("BIGORD.PAK");
    ASSERT_GT(pid, 1);
    ::kill(pid, SIGKILL);
    // The killed program has ended once the system has dropped its locks; the next start
    // comes after that (one while it still held them would rightly leave its work alone).
    ASSERT_TRUE(waitUntil(
        [&] { return !files.openLock(kMaintenanceLockFile)->heldElsewhere(LockKind::Exclusive, kWholeFile); }));
    session.reset();
    if (kill == kKills) {
      // The program's own next start: its recovery runs before the (empty) batch menu.
      session = start("CHECKER", pid);
      EXPECT_TRUE(session->waitFor("Bye!", 20000)) << session->capture();
      session.reset();
    } else {
      testing::StorageReportLog report;
      FormStorage storage(files, report);
      recoverInterruptedWork(storage);
    }
    expectTheFormWhole();
  }
  // The moments fall inside the pack: most of them while its old data waits aside.
  EXPECT_GT(killedDuringThePack, kKills / 2);
}

}  // namespace
}  // namespace kl
