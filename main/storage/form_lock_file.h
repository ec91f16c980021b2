#pragma once
// One form's lock file, <base>.LOC, as this program holds it: byte-range locks that other
// programs on the data directory respect, counted so that the holds of one program nest
// and never conflict with each other, and the form's change counter, which every program
// that changes the form's files raises once it holds its exclusive lock, before it changes
// anything.
//
// The file is opened (and made) when the first lock is taken, and stays open while the
// object lives, unless closed while nothing is held.
//
// The bytes locked (the file's contents are only the counter, in its first 8 bytes):
//   Use     shared by everyone who has the form open for a while (a record loop, a LOCK, the
//           entry screen); exclusive while one program packs or clears the form alone.
//   Writer  exclusive while one program saves a record, or holds the form with LOCK: the
//           saves of different programs take turns.
//   Turn    exclusive while a writer waits for the readers to finish, so that readers who
//           keep coming cannot starve it; a reader passes through it shared.
//   Change  exclusive while the form's files change; shared while one read (or one batch of
//           reads) looks at them, so that it never sees a change half done.
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/file_lock.h"
#include "platform/file_system.h"

namespace kl {

enum class FormRange { Use = 0, Writer = 1, Turn = 2, Change = 3 };

class FormLockFile {
 public:
  FormLockFile(FileSystem& files, std::string lockFileName);
  FormLockFile(const FormLockFile&) = delete;
  FormLockFile& operator=(const FormLockFile&) = delete;

  // One more hold of the kind on the range, waiting at most wait for other programs'
  // conflicting locks to go; false, with nothing changed, when they did not.
  bool take(FormRange range, LockKind kind, std::chrono::milliseconds wait);
  // Gives back one hold of the kind; the last exclusive one lowers the lock to shared when
  // shared holds remain, the last of all drops it.
  void drop(FormRange range, LockKind kind);
  bool held(FormRange range) const { return holds_[index(range)].total() > 0; }
  bool heldExclusive(FormRange range) const { return holds_[index(range)].exclusive > 0; }
  int exclusiveHolds(FormRange range) const { return holds_[index(range)].exclusive; }

  // Whether another program changed the form since this one last looked (the first look
  // counts as a change: nothing this program kept can be trusted yet). Called with the
  // Change range held.
  bool changedElsewhere();
  // Raises the counter: called with the Change range held exclusive, before a change.
  void countChange();
  // Lets go of the file, so that it may be deleted; false, with nothing changed, while a
  // hold remains. The next take opens it again, and the next look counts as a change.
  bool close();

 private:
  struct Holds {
    int shared = 0;
    int exclusive = 0;
    int total() const { return shared + exclusive; }
  };
  static size_t index(FormRange range) { return static_cast<size_t>(range); }
  static LockRange rangeOf(FormRange range) { return {static_cast<uint64_t>(range), 1}; }
  uint64_t readCounter();

  FileSystem& files_;
  std::string name_;
  std::unique_ptr<FileLock> lock_;  // while open
  std::unique_ptr<File> counterFile_;
  std::array<Holds, 4> holds_{};
  std::optional<uint64_t> seen_;  // the counter as this program last saw or left it
};

}  // namespace kl
