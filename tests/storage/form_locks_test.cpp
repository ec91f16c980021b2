// Two lock registries on one directory stand for two terminals: their locks are open-file-
// description locks of their own, which conflict as another program's would.
#include "main/storage/form_locks.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/posix_file_system.h"
#include "tests/support/temp_directory.h"

namespace kl {
namespace {

using std::chrono::milliseconds;

// The order of the members matters: the file system needs the directory's path and both registries
// need the file system, so each is built after what it uses and destroyed before it.
struct Terminals {
  testing::TempDirectory dir;
  PosixFileSystem files{dir.path(), {}};
  FormLocks one{files, milliseconds{30}};
  FormLocks two{files, milliseconds{30}};
};

// What the second terminal may do while the first holds the form. -1: a held operation.
enum Held { SaveOp = -1 };

// Tries one operation and lets go at once when it is granted, so asking leaves no hold behind. A
// save is not a lock mode, so it goes through beginAccess and endAccess; the other values go to
// lockRequest and lockRelease as they are.
bool granted(FormLocks& locks, int wanted) {
  bool changed = false;
  if (wanted == SaveOp) {
    if (!locks.beginAccess("CUSTOMER", FormAccessKind::Write, changed)) return false;
    locks.endAccess("CUSTOMER", FormAccessKind::Write);
    return true;
  }
  if (!locks.lockRequest("CUSTOMER", wanted)) return false;
  locks.lockRelease("CUSTOMER", wanted);
  return true;
}

// Each row gets its own Terminals, so no lock carries over from one case to the next. The first
// terminal takes what is held and the second tries what is wanted: with kLockReading held,
// kLockOneForm is refused.
TEST(FormLocks, TheModesOfTwoTerminalsFollowTheCompatibilityTable) {
  struct Case {
    const char* name;
    int held, wanted;
    bool granted;
  };
  for (const Case& c : {
           Case{"a save waits for another terminal's save", SaveOp, SaveOp, false},
           Case{"a pack waits for a save", SaveOp, kLockOneForm, false},
           Case{"a record loop opens beside a save", SaveOp, kLockReading, true},
           Case{"a reading loop lets others save", kLockReading, SaveOp, true},
           Case{"an all-records loop lets others save", kLockAllForms, SaveOp, true},
           Case{"a writing loop lets others save, record by record", kLockSaveRecord, SaveOp, true},
           Case{"loops go together", kLockReading, kLockAllForms, true},
           Case{"a loop keeps a pack out", kLockReading, kLockOneForm, false},
           Case{"a pack keeps a loop out", kLockOneForm, kLockReading, false},
           Case{"a pack keeps saves out", kLockOneForm, SaveOp, false},
           Case{"a pack keeps a second pack out", kLockOneForm, kLockOneForm, false},
           Case{"LOCK keeps others' saves out", kLockByProcedure, SaveOp, false},
           Case{"LOCK lets others read in a loop", kLockByProcedure, kLockReading, true},
           Case{"LOCK keeps a second LOCK out", kLockByProcedure, kLockByProcedure, false},
           Case{"LOCK keeps a pack out", kLockByProcedure, kLockOneForm, false},
       }) {
    Terminals t;
    bool changed = false;
    if (c.held == SaveOp)
      ASSERT_TRUE(t.one.beginAccess("CUSTOMER", FormAccessKind::Write, changed)) << c.name;
    else
      ASSERT_TRUE(t.one.lockRequest("CUSTOMER", c.held)) << c.name;
    EXPECT_EQ(granted(t.two, c.wanted), c.granted) << c.name;
    if (c.held == SaveOp)
      t.one.endAccess("CUSTOMER", FormAccessKind::Write);
    else
      t.one.lockRelease("CUSTOMER", c.held);
    // The same request must succeed after the release in every row, which shows that a refusal
    // came from the first terminal's hold and from nothing else.
    EXPECT_TRUE(granted(t.two, c.wanted)) << c.name << ", once the first has let go";
  }
}

// One terminal stacks a LOCK, a pack and a save on the same form. Each hold is released by its own
// mode, so ending the pack must leave the LOCK in force against the other terminal.
TEST(FormLocks, OneTerminalsHoldsNestAndNeverConflict) {
  Terminals t;
  ASSERT_TRUE(t.one.lockRequest("CUSTOMER", kLockByProcedure));
  ASSERT_TRUE(t.one.lockRequest("customer", kLockOneForm)) << "its own LOCK does not stop its pack";
  EXPECT_TRUE(granted(t.one, SaveOp));
  t.one.lockRelease("CUSTOMER", kLockOneForm);
  EXPECT_TRUE(granted(t.two, kLockReading)) << "after the pack only the LOCK is left";
  EXPECT_FALSE(granted(t.two, SaveOp));
  t.one.lockRelease("CUSTOMER", kLockByProcedure);
  t.one.lockRelease("CUSTOMER", kLockByProcedure);  // an UNLOCK too many changes nothing
  EXPECT_TRUE(granted(t.two, SaveOp));
}

// Two signs of change are kept apart here. changedElsewhere() leaves out the terminal's own
// writes, while generation() moves on those too, so that other readers in the same terminal can
// tell that their data is old.
TEST(FormLocks, AReaderLearnsOfAnotherTerminalsWriteAndNotOfItsOwn) {
  Terminals t;
  // The access lasts as long as the object, so each call ends its read before the next step
  // starts. The writes below stand in braces for the same reason.
  auto readChanged = [](FormLocks& locks) {
    FormAccess read(&locks, "CUSTOMER", FormAccessKind::Read);
    return read.changedElsewhere();
  };
  EXPECT_TRUE(readChanged(t.one)) << "the first look trusts nothing";
  EXPECT_FALSE(readChanged(t.one));
  uint64_t before = t.one.generation("CUSTOMER");
  { FormAccess write(&t.one, "CUSTOMER", FormAccessKind::Write); }
  EXPECT_FALSE(readChanged(t.one)) << "its own write";
  EXPECT_NE(t.one.generation("CUSTOMER"), before) << "but its other readers must look again";
  EXPECT_TRUE(readChanged(t.two));
  { FormAccess write(&t.two, "CUSTOMER", FormAccessKind::Write); }
  EXPECT_TRUE(readChanged(t.one));
  // The read just before has taken note of the other terminal's write, so the same change is not
  // reported twice.
  EXPECT_FALSE(readChanged(t.one));
  // Nothing is saved here: taking and releasing kLockOneForm is enough to make the other terminal
  // look again.
  ASSERT_TRUE(t.two.lockRequest("CUSTOMER", kLockOneForm));
  t.two.lockRelease("CUSTOMER", kLockOneForm);
  EXPECT_TRUE(readChanged(t.one)) << "a pack changes the files";
}

// FormAccess reports a refusal by throwing from its constructor. No destructor runs for such an
// object, so the constructor itself must leave nothing locked.
TEST(FormLocks, ARefusedOperationRaisesFormBusyAndHoldsNothing) {
  Terminals t;
  ASSERT_TRUE(t.one.lockRequest("CUSTOMER", kLockOneForm));
  EXPECT_THROW(FormAccess(&t.two, "CUSTOMER", FormAccessKind::Read), FormBusy);
  EXPECT_THROW(FormAccess(&t.two, "CUSTOMER", FormAccessKind::Write), FormBusy);
  t.one.lockRelease("CUSTOMER", kLockOneForm);
  // kLockOneForm is the strictest probe for a leftover, since a save, a loop, a LOCK or another
  // pack elsewhere would each refuse it.
  EXPECT_TRUE(granted(t.one, kLockOneForm)) << "the refused terminal kept no part of a lock";
  EXPECT_NO_THROW(FormAccess(&t.two, "CUSTOMER", FormAccessKind::Write));
}

// removeLockFile() answers false while a hold remains, and true both when it removes the file and
// when there is none.
TEST(FormLocks, AScratchFormsLockFileGoesOnlyOnceNothingHoldsIt) {
  Terminals t;
  ASSERT_TRUE(t.one.lockRequest("PICK1", kLockReading));
  EXPECT_FALSE(t.one.removeLockFile("PICK1"));
  EXPECT_TRUE(t.dir.exists("PICK1.LOC")) << "held";
  t.one.lockRelease("PICK1", kLockReading);
  { FormAccess read(&t.one, "PICK1", FormAccessKind::Read); }
  // Kept for the comparison after the lock file has been removed and made again: the new file must
  // not pass for the state seen before.
  uint64_t before = t.one.generation("PICK1");
  EXPECT_TRUE(t.one.removeLockFile("PICK1"));
  EXPECT_FALSE(t.dir.exists("PICK1.LOC"));
  EXPECT_TRUE(t.one.removeLockFile("PICK1")) << "none there";

  ASSERT_TRUE(t.one.lockRequest("PICK1", kLockOneForm));
  EXPECT_TRUE(t.dir.exists("PICK1.LOC")) << "made again by the next lock";
  EXPECT_FALSE(t.two.lockRequest("PICK1", kLockReading)) << "and others see the lock on it";
  EXPECT_NE(t.one.generation("PICK1"), before) << "what was kept of the form's files is looked at again";
  t.one.lockRelease("PICK1", kLockOneForm);
}

// The form's path is what stands before the dot in the last part of the name, with its directory
// kept. "11" has no dot, and in "DATA.2\\X" the dot belongs to the directory, so both give an
// empty path.
TEST(FormLocks, FilesBelongToTheFormOfTheirBaseName) {
  EXPECT_EQ(formPathOfFile("CUSTOMER.1"), "CUSTOMER");
  EXPECT_EQ(formPathOfFile("DATA2\\ORDERS.12"), "DATA2\\ORDERS");
  EXPECT_EQ(formPathOfFile("11"), "") << "a private copy";
  EXPECT_EQ(formPathOfFile("DATA.2\\X"), "");
}

}  // namespace
}  // namespace kl
