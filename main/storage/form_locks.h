#pragma once
// The locks of the forms this program uses, shared with every other program (terminal) on
// the data directory through each form's lock file (form_lock_file.h).
//
// Two kinds of holding. A mode (lockRequest .. lockRelease) holds a form for a while:
//   0, 1, 2  the form is in use (a record loop, the entry screen, the auto pack's look):
//            others may read and save meanwhile, but nobody packs or clears it;
//   3        packing or clearing: the form is this program's alone;
//   5        the procedure command LOCK: others may read, but their saves wait until UNLOCK.
// An operation (FormAccess) holds a form for one read or one write of its files: a write
// waits for the other programs' writes and reads to end and keeps them out until it is
// done; reads share. Both wait a short while for a lock held elsewhere and are then refused.
// Within one program holds never conflict: they nest.
//
// After an operation's lock is granted the program learns whether another program has
// changed the form since it last looked: generation() then moves on, and whoever keeps
// something of the form's files in memory forgets it.
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "main/storage/form_lock_file.h"
#include "platform/file_system.h"
#include "platform/run_time_error.h"

namespace kl {

enum LockMode : int {
  kLockSaveRecord = 0,
  kLockReading = 1,      // a record loop in index order; the entry screen
  kLockAllForms = 2,     // batch work on every form (automatic pack); a loop over all records
  kLockOneForm = 3,      // packing or clearing one form
  kLockByProcedure = 5,  // the procedure commands LOCK and UNLOCK
};

enum class FormAccessKind { Read, Write };

// How long a request waits for a lock held elsewhere before it is refused.
inline constexpr std::chrono::milliseconds kLockWait{2000};

// An operation refused because another terminal holds the form.
class FormBusy : public RunTimeError {
 public:
  explicit FormBusy(std::string_view formPath)
      : RunTimeError(kPermissionDenied, "the form " + std::string(formPath) + " is in use on another terminal") {}
};

class FormLocks {
 public:
  explicit FormLocks(FileSystem& files, std::chrono::milliseconds wait = kLockWait) : files_(files), wait_(wait) {}
  FormLocks(const FormLocks&) = delete;
  FormLocks& operator=(const FormLocks&) = delete;

  // Takes the form in the mode, false when another terminal's hold excludes it for the
  // whole wait. The test and the taking are one step: a test followed by a separate take
  // would let another terminal in between.
  bool lockRequest(std::string_view formPath, int mode);
  // Gives back one hold of the mode.
  void lockRelease(std::string_view formPath, int mode);

  struct Form;
  // A form's entry, which stays valid as long as the registry: callers that lock one form
  // again and again look it up once.
  Form* form(std::string_view formPath);

  // One operation's lock (use FormAccess); false when refused. changed: another program
  // changed the form since this one last looked.
  bool beginAccess(Form* f, FormAccessKind kind, bool& changed);
  void endAccess(Form* f, FormAccessKind kind);
  bool beginAccess(std::string_view formPath, FormAccessKind kind, bool& changed) {
    return beginAccess(form(formPath), kind, changed);
  }
  void endAccess(std::string_view formPath, FormAccessKind kind) { endAccess(form(formPath), kind); }
  // Moves on whenever the form's files may have changed under what a reader keeps of them.
  static uint64_t generation(const Form* f);
  uint64_t generation(std::string_view formPath) { return generation(form(formPath)); }
  // Moves on only when another program changed the form (its own writes leave it).
  static uint64_t changesElsewhere(const Form* f) { return f->changesElsewhere; }

  // Deletes the lock file of a form that only this terminal uses (a scratch form of its
  // procedures) as the form's other files go; never call it for a form other terminals
  // share, whose lock file is how they keep out of each other's way. False, and the file
  // stays, while this program holds the form.
  bool removeLockFile(std::string_view formPath);

  struct Form {
    std::string path;
    std::unique_ptr<FormLockFile> file;
    uint64_t generation = 0;
    uint64_t changesElsewhere = 0;
  };

 private:
  bool takeChange(Form& f, LockKind kind, bool& changed);
  void dropChange(Form& f, LockKind kind);

  FileSystem& files_;
  std::chrono::milliseconds wait_;
  std::map<std::string, Form, std::less<>> forms_;  // by upper-case path
};

// The lock of one operation on a form's files, for as long as it lives. Without a lock
// registry (a tool working on files nobody else uses) it does nothing.
class FormAccess {
 public:
  // Throws FormBusy when refused.
  FormAccess(FormLocks* locks, std::string_view formPath, FormAccessKind kind);
  FormAccess(FormLocks& locks, FormLocks::Form* form, FormAccessKind kind);
  ~FormAccess();
  FormAccess(const FormAccess&) = delete;
  FormAccess& operator=(const FormAccess&) = delete;
  // Another program changed the form since this one last looked.
  bool changedElsewhere() const { return changed_; }

 private:
  FormLocks* locks_;
  FormLocks::Form* form_ = nullptr;
  FormAccessKind kind_;
  bool changed_ = false;
};

// The form a file belongs to: the name without its extension (CUSTOMER.1 -> CUSTOMER);
// empty for a name without one (private copies, which no other program uses).
std::string formPathOfFile(std::string_view fileName);

// A form's lock file (<base>.LOC). Other programs hold locks on it while they run: it is
// never deleted, replaced or restored, and it is no part of the form's data.
bool isFormLockFileName(std::string_view fileName);

}  // namespace kl
