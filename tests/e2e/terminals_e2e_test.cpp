// Several terminals on one copy of the sample directory, each a real program in a tmux
// session of its own with a KL_TERMINAL of its own.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>

#include "main/storage/form_records.h"
#include "main/storage/index_store.h"
#include "platform/bytes.h"
#include "platform/posix_file_lock.h"
#include "platform/posix_file_system.h"
#include "tests/faults/store_checks.h"
#include "tests/support/shipped_files.h"
#include "tests/support/storage_report_log.h"
#include "tests/support/temp_directory.h"
#include "tests/support/tmux_session.h"

namespace kl {
namespace {

namespace fs = std::filesystem;
using testing::TmuxSession;

// Given to the first wait on a program just started; later waits use the default of waitFor.
constexpr int kStartTimeoutMs = 15000;

// Puts the variables in front of the command for the shell: asTerminal(2) gives "KL_TERMINAL=2
// KLP=harbour ./KL". Another command can be passed in place of ./KL, and it inherits both
// variables.
std::string asTerminal(int n, const std::string& program = "./KL") {
  return "KL_TERMINAL=" + std::to_string(n) + " KLP=harbour " + program;
}

// With no line break in the capture, find returns npos and substr gives the whole text.
std::string firstRow(TmuxSession& term) {
  std::string screen = term.capture();
  return screen.substr(0, screen.find('\n'));
}

// Waits until no program holds the terminal's number.
bool ended(const testing::TempDirectory& dir, int terminal) {
  // For terminal 3 the file is KL.T3. An exclusive lock on the whole file is granted once no other
  // program holds one there, and the wait for it is limited to five seconds. The lock object is
  // destroyed on return, so the test does not hold on to it.
  std::unique_ptr<FileLock> lock = openPosixFileLock(dir.file("KL.T" + std::to_string(terminal)));
  return lock->lock(LockKind::Exclusive, kWholeFile, std::chrono::milliseconds(5000));
}

// The top menu of the sample: Maintenance, then its System menu.
void openSystemMenu(TmuxSession& term) {
  // The wait for "Pack customers" makes sure that the 9 is typed into the Maintenance menu and not
  // into the top menu.
  term.sendKeys("7", true);
  ASSERT_TRUE(term.waitFor("Pack customers")) << term.capture();
  term.sendKeys("9", true);
  ASSERT_TRUE(term.waitFor("Lock the directory")) << term.capture();
}

// Both terminals open the customers on a new record; each adds one. The second save, on a
// screen that still says the record number the first took, appends after it.
TEST(Terminals, TwoTerminalsEachAddACustomerAndBothAreThere) {
  testing::TempDirectory dir;
  testing::copyBuiltSample(dir.path());
  PosixFileSystem files(dir.path(), DriveMap{});
  // The count is read before either terminal starts, and the expected record numbers below are
  // worked out from it.
  const int32_t before = FormDefinition::read(files, "", "CUSTOMER", FormLoadSettings{}).form->recordCount;
  TmuxSession one(asTerminal(1), dir.path());
  TmuxSession two(asTerminal(2), dir.path());
  struct Added {
    TmuxSession& term;
    const char* account;
    const char* name;
  };
  // The order matters: the terminals save in this order, and the names are later looked up by
  // position against the record numbers.
  const Added added[] = {{one, "6001", "First Terminal Marine"}, {two, "6002", "Second Terminal Boats"}};
  for (const Added& a : added) {
    ASSERT_TRUE(a.term.waitFor("1   Customers", kStartTimeoutMs)) << a.term.capture();
    a.term.sendKeys("1", true);
    // Both screens offer the same number, before + 1, because neither terminal has saved yet.
    ASSERT_TRUE(a.term.waitFor("New Record " + std::to_string(before + 1))) << a.term.capture();
    a.term.sendKeys(a.account, true);
    a.term.sendKeys("Enter");
    ASSERT_TRUE(a.term.waitFor("The customer's name as it appears on invoices")) << a.term.capture();
    a.term.sendKeys(a.name, true);
    ASSERT_TRUE(a.term.waitFor(a.name)) << a.term.capture();
    a.term.sendKeys("Enter");
  }
  // Saved, each screen goes on to the record after the one its save took.
  for (int i = 0; i < 2; ++i) {
    added[i].term.sendKeys("F2");
    // With 20 customers before, the first save takes record 21 and its screen goes on to 22. The
    // second save takes 22, although its screen said 21, and goes on to 23.
    ASSERT_TRUE(added[i].term.waitFor("New Record " + std::to_string(before + 2 + i))) << added[i].term.capture();
  }
  for (const Added& a : added) {
    a.term.sendKeys("Escape");
    ASSERT_TRUE(a.term.waitFor("1   Customers")) << a.term.capture();
  }

  // The definition is read again because it carries the record count, which the two saves have
  // raised.
  FormDefinition form = *FormDefinition::read(files, "", "CUSTOMER", FormLoadSettings{}).form;
  ASSERT_EQ(form.recordCount, before + 2);
  testing::StorageReportLog report;
  IndexStore indexes(files, report);
  FormRecords records(files, form, indexes);
  for (int32_t n = before + 1; n <= before + 2; ++n) {
    Record r;
    ASSERT_EQ(records.readRecord(n, r), kLiveRecord) << n;
    // With 20 customers before, record 21 gives index 0, the first terminal's name, and record 22
    // gives index 1. A swapped or overwritten record would show here.
    EXPECT_EQ(trimRight(r.values[1]), added[n - before - 1].name) << n;
  }
  // Two programs have added keys to the same index files, so these are compared with the records
  // as well.
  testing::IndexAgreement agreement = testing::compareIndexes(files, form);
  EXPECT_TRUE(agreement.agrees()) << agreement.describe();
}

TEST(Terminals, TwoTerminalsWorkInOneDirectoryAndOneLocksItForMaintenance) {
  testing::TempDirectory dir;
  testing::copyBuiltSample(dir.path());
  TmuxSession one(asTerminal(1), dir.path());
  TmuxSession two(asTerminal(2), dir.path());
  ASSERT_TRUE(one.waitFor("Harbour Supplies Ltd", kStartTimeoutMs)) << one.capture();
  ASSERT_TRUE(two.waitFor("Harbour Supplies Ltd", kStartTimeoutMs)) << two.capture();
  // The eleven characters include the blank after the digit, so a number such as 12 would not pass
  // for 1.
  EXPECT_EQ(firstRow(one).substr(0, 11), "Terminal 1 ");
  EXPECT_EQ(firstRow(two).substr(0, 11), "Terminal 2 ");
  // Each terminal keeps a menu file and a KL.C file under its own number.
  for (const char* name : {"MENUS1", "MENUS2", "KL.C1", "KL.C2"}) EXPECT_TRUE(fs::exists(dir.file(name))) << name;

  openSystemMenu(two);
  two.sendKeys("4", true);
  ASSERT_TRUE(two.waitFor("Directory Locked for Maintenance by Terminal 2")) << two.capture();
  // The lock is granted while terminal 1 still runs, and the message names that terminal as the
  // one to wait for.
  EXPECT_TRUE(two.waitFor("Still running: Terminal 1")) << two.capture();
  two.sendKeys("Enter");
  ASSERT_TRUE(two.waitForGone("Still running")) << two.capture();

  // Terminal 1 leaves at its next choice.
  one.sendKeys("4", true);
  ASSERT_TRUE(one.waitFor("Sorry ! Directory Locked for Maintenance - Any Key to Exit")) << one.capture();
  one.sendKeys("Enter");
  ASSERT_TRUE(one.waitFor("Thank you for using")) << one.capture();

  // A terminal starting now is refused as well.
  TmuxSession three(asTerminal(3), dir.path());
  ASSERT_TRUE(three.waitFor("Sorry ! Directory Locked for Maintenance", kStartTimeoutMs)) << three.capture();
  two.sendKeys("3", true);
  ASSERT_TRUE(two.waitFor("Directory Lock Removed")) << two.capture();
  // Terminal 1 has left and is not listed. Terminal 3 was refused but still waits for a key, so it
  // is counted as running.
  EXPECT_TRUE(two.waitFor("Running here: Terminals 2, 3 ")) << "terminal 3 runs until its key" << two.capture();
  EXPECT_FALSE(fs::exists(dir.file("DIR.LOC")));
  two.sendKeys("Enter");
  ASSERT_TRUE(two.waitForGone("Running here")) << two.capture();
  three.sendKeys("Enter");
  ASSERT_TRUE(three.waitFor("Thank you for using")) << three.capture();
  // Terminal 3 must have given up its number before the next clearing, or that list could still
  // name it.
  ASSERT_TRUE(ended(dir, 3));

  two.sendKeys("3", true);
  // Clearing a second time reports that there was no lock and still lists the running terminals,
  // now terminal 2 alone.
  ASSERT_TRUE(two.waitFor("The Directory was not Locked")) << "the first clearing removed it" << two.capture();
  EXPECT_TRUE(two.waitFor("Running here: Terminal 2 ")) << two.capture();
}

TEST(Terminals, ANumberInUseIsRefusedUntilItsProgramIsKilled) {
  testing::TempDirectory dir;
  testing::copyBuiltSample(dir.path());
  // The shell leaves its process id and becomes the program, so the test can kill it.
  TmuxSession first(asTerminal(3, "sh -c 'echo $$ > first.pid; exec ./KL'"), dir.path());
  ASSERT_TRUE(first.waitFor("Harbour Supplies Ltd", kStartTimeoutMs)) << first.capture();
  EXPECT_EQ(firstRow(first).substr(0, 11), "Terminal 3 ");

  TmuxSession second(asTerminal(3), dir.path());
  // The second program asks for the number while the first still runs, so it has to be turned away
  // before the kill below.
  ASSERT_TRUE(second.waitFor("Terminal 3 is already in use in this directory", kStartTimeoutMs)) << second.capture();
  second.sendKeys("Enter");
  EXPECT_TRUE(second.waitFor("Bye!")) << second.capture();

  pid_t pid = 0;
  std::ifstream(dir.file("first.pid")) >> pid;
  // An unread or empty file leaves the id at 0, and kill with 0 would signal the test's own
  // process group, so this check must come first.
  ASSERT_GT(pid, 0);
  // SIGKILL cannot be caught, so the program has no chance to give its number back itself.
  ASSERT_EQ(::kill(pid, SIGKILL), 0);

  // The same number must be granted again even though the killed program did no tidying up.
  TmuxSession third(asTerminal(3), dir.path());
  ASSERT_TRUE(third.waitFor("Harbour Supplies Ltd", kStartTimeoutMs)) << third.capture();
  EXPECT_EQ(firstRow(third).substr(0, 11), "Terminal 3 ");
}

}  // namespace
}  // namespace kl
