#include "main/procedures/temp_form_commands.h"

#include "main/console/system_state.h"
#include "main/procedures/interpreter.h"
#include "main/procedures/loop_forms.h"
#include "main/procedures/picklist_form.h"
#include "main/procedures/subindex.h"
#include "main/storage/copy_files.h"
#include "main/storage/directory_files.h"
#include "main/storage/form_files.h"
#include "main/storage/form_locks.h"
#include "main/storage/form_storage.h"
#include "platform/bytes.h"

namespace kl {

namespace {

constexpr size_t kCreateLength = 14;  // "CREATE TEMP AS"
constexpr size_t kRenameLength = 14;  // "RENAME TEMP AS"
constexpr size_t kClearLength = 18;   // "CLEAR RECORDS FROM"

enum class FormKind {
  Kept,     // its definition and its lock file stay
  Scratch,  // a form of this terminal alone: everything goes
};

// Every file base.* the kind of form loses; the index store forgets them. A lock file goes
// only through the lock registry, which lets go of it first and keeps one it still holds.
void removeFormFiles(ProcedureRun& run, const std::string& base, FormKind kind) {
  releaseLoopFiles(run);
  FileSystem& files = run.system().files;
  for (const DirectoryEntry& entry : files.find(base + ".*")) {
    if (entry.isDirectory || isFormLockFileName(entry.name)) continue;
    std::string extension = upperCase(entry.name.substr(entry.name.find('.') + 1));
    if (kind == FormKind::Kept && extension == "DEF") continue;
    run.storage().indexes.removeIndexFile(entry.name);
  }
  if (kind == FormKind::Scratch) run.storage().locks.removeLockFile(base);
}

// The base name of a form of BASE.DIR; nothing (the run stopped) when there is none.
std::optional<std::string> formBase(ProcedureRun& run, const std::string& title) {
  std::optional<FormDirectoryEntry> entry = findForm(run.system().files, title);
  if (!entry) {
    run.fail("Unknown Form Name.");
    return std::nullopt;
  }
  return trimRight(entry->fileName);
}

}  // namespace

void removeTemporaryForm(ProcedureRun& run) {
  removeFormFiles(run, temporaryFormBase(run.system().terminalId), FormKind::Scratch);
}

void runCreateTemp(ProcedureRun& run) {
  std::optional<std::string> base = formBase(run, trim(run.statement().substr(kCreateLength)));
  if (!base) return;
  std::string definition = definitionFileName("", *base);
  if (!run.system().files.exists(definition)) {
    run.fail("The Form Definition file \"" + definition + "\" has Been Erased");
    return;
  }
  std::string temporary = temporaryFormBase(run.system().terminalId);
  removeFormFiles(run, temporary, FormKind::Scratch);
  copyFiles(run.system().files, definition, definitionFileName("", temporary));
  run.next();
}

void runRenameTemp(ProcedureRun& run) {
  std::optional<std::string> base = formBase(run, trim(run.statement().substr(kRenameLength)));
  if (!base) return;
  run.next();
  FormLocks& locks = run.storage().locks;
  if (!locks.lockRequest(*base, kLockOneForm)) return;  // skipped quietly
  FileSystem& files = run.system().files;
  std::string temporary = temporaryFormBase(run.system().terminalId);
  removeFormFiles(run, *base, FormKind::Kept);
  if (!files.exists(dataFileName("", temporary))) files.writeWholeFile(dataFileName("", temporary), "");
  // The form keeps its lock file, which other terminals have open: a copy over it would
  // leave them locking a file nobody else sees any more.
  for (const DirectoryEntry& entry : files.find(temporary + ".*"))
    if (!entry.isDirectory && !isFormLockFileName(entry.name)) copyFiles(files, entry.name, *base + ".*");
  locks.lockRelease(*base, kLockOneForm);
}

void runClearRecords(ProcedureRun& run) {
  std::string name = trim(run.statement().substr(kClearLength));
  std::string upper = upperCase(name);
  const std::string& terminal = run.system().terminalId;
  if (upper == "TEMP") {
    removeFormFiles(run, temporaryFormBase(terminal), FormKind::Scratch);
  } else if (upper == "PICKLIST") {
    removeFormFiles(run, picklistBase(terminal), FormKind::Scratch);
  } else if (upper.compare(0, 8, "SUBINDEX") == 0) {
    clearSubindex(run, upper.substr(8));
  } else {
    bool isPrivate = upper.size() > 7 && upper.compare(upper.size() - 7, 7, "PRIVATE") == 0;
    if (isPrivate) name = trimRight(name.substr(0, name.size() - 7));
    std::optional<std::string> base = formBase(run, name);
    if (!base) return;
    if (isPrivate) {
      removeFormFiles(run, privateEntriesName(*base, 0, terminal), FormKind::Kept);
    } else {
      FormLocks& locks = run.storage().locks;
      if (!locks.lockRequest(*base, kLockOneForm)) {
        run.stopQuietly();
        return;
      }
      removeFormFiles(run, *base, FormKind::Kept);
      locks.lockRelease(*base, kLockOneForm);
    }
  }
  run.next();
}

}  // namespace kl
