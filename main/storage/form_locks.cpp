#include "main/storage/form_locks.h"

#include "platform/bytes.h"

namespace kl {

namespace {

// The ranges a mode holds, and how.
struct ModeHold {
  LockKind use;
  bool writer;  // the Writer range, exclusive
  bool change;  // the Change range, exclusive
};

ModeHold holdOf(int mode) {
  switch (mode) {
    case kLockOneForm: return {LockKind::Exclusive, true, true};
    case kLockByProcedure: return {LockKind::Shared, true, false};
    default: return {LockKind::Shared, false, false};
  }
}

}  // namespace

std::string formPathOfFile(std::string_view fileName) {
  size_t dot = fileName.rfind('.');
  size_t slash = fileName.find_last_of("\\/:");
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  return std::string(fileName.substr(0, dot));
}

bool isFormLockFileName(std::string_view fileName) {
  return fileName.size() > 4 && upperCase(fileName.substr(fileName.size() - 4)) == ".LOC";
}

FormLocks::Form* FormLocks::form(std::string_view formPath) {
  std::string key = upperCase(formPath);
  auto it = forms_.find(key);
  if (it == forms_.end()) {
    Form f;
    f.path = key;
    f.file = std::make_unique<FormLockFile>(files_, key + ".LOC");
    it = forms_.emplace(key, std::move(f)).first;
  }
  return &it->second;
}

// Readers pass through the Turn range, which a waiting writer holds, so that a stream of
// readers cannot keep a writer out for ever.
bool FormLocks::takeChange(Form& f, LockKind kind, bool& changed) {
  FormLockFile& file = *f.file;
  bool first = !file.held(FormRange::Change);
  bool upgrade = kind == LockKind::Exclusive && !file.heldExclusive(FormRange::Change);
  if (first || upgrade) {
    if (!file.take(FormRange::Turn, kind, wait_)) return false;
    bool granted = file.take(FormRange::Change, kind, wait_);
    file.drop(FormRange::Turn, kind);
    if (!granted) return false;
  } else {
    file.take(FormRange::Change, kind, wait_);  // nested: granted at once
  }
  if (first && file.changedElsewhere()) {
    changed = true;
    ++f.generation;
    ++f.changesElsewhere;
  }
  // The counter moves on before the change begins, so that a failure to write it stops the
  // change before anything else is written; nobody can look until the lock is let go.
  if (upgrade) {
    try {
      file.countChange();
    } catch (...) {
      file.drop(FormRange::Change, kind);
      throw;
    }
  }
  return true;
}

void FormLocks::dropChange(Form& f, LockKind kind) { f.file->drop(FormRange::Change, kind); }

bool FormLocks::lockRequest(std::string_view formPath, int mode) {
  Form& f = *form(formPath);
  FormLockFile& file = *f.file;
  ModeHold hold = holdOf(mode);
  if (!file.take(FormRange::Use, hold.use, wait_)) return false;
  if (hold.writer && !file.take(FormRange::Writer, LockKind::Exclusive, wait_)) {
    file.drop(FormRange::Use, hold.use);
    return false;
  }
  bool changed = false;
  bool granted = false;
  try {
    granted = !hold.change || takeChange(f, LockKind::Exclusive, changed);
  } catch (...) {
    granted = false;  // the counter could not be written: nothing may change
  }
  if (!granted) {
    if (hold.writer) file.drop(FormRange::Writer, LockKind::Exclusive);
    file.drop(FormRange::Use, hold.use);
  }
  return granted;
}

void FormLocks::lockRelease(std::string_view formPath, int mode) {
  Form& f = *form(formPath);
  ModeHold hold = holdOf(mode);
  if (!f.file->held(FormRange::Use)) return;  // an UNLOCK without its LOCK
  if (hold.change) dropChange(f, LockKind::Exclusive);
  if (hold.writer) f.file->drop(FormRange::Writer, LockKind::Exclusive);
  f.file->drop(FormRange::Use, hold.use);
}

bool FormLocks::beginAccess(Form* form, FormAccessKind kind, bool& changed) {
  Form& f = *form;
  FormLockFile& file = *f.file;
  if (kind == FormAccessKind::Read) return takeChange(f, LockKind::Shared, changed);
  if (!file.take(FormRange::Writer, LockKind::Exclusive, wait_)) return false;
  bool granted = false;
  try {
    granted = takeChange(f, LockKind::Exclusive, changed);
  } catch (...) {
    file.drop(FormRange::Writer, LockKind::Exclusive);
    throw;
  }
  if (!granted) file.drop(FormRange::Writer, LockKind::Exclusive);
  return granted;
}

void FormLocks::endAccess(Form* form, FormAccessKind kind) {
  Form& f = *form;
  if (kind == FormAccessKind::Read) {
    dropChange(f, LockKind::Shared);
    return;
  }
  // Other readers of this program (a second FormRecords of the form) must look again.
  ++f.generation;
  dropChange(f, LockKind::Exclusive);
  f.file->drop(FormRange::Writer, LockKind::Exclusive);
}

uint64_t FormLocks::generation(const Form* f) { return f->generation; }

bool FormLocks::removeLockFile(std::string_view formPath) {
  std::string key = upperCase(formPath);
  auto it = forms_.find(key);
  // The entry stays, closed, for those who looked it up keep it.
  if (it != forms_.end() && !it->second.file->close()) return false;
  files_.removeIfExists(key + ".LOC");
  return true;
}

FormAccess::FormAccess(FormLocks* locks, std::string_view formPath, FormAccessKind kind)
    : locks_(formPath.empty() ? nullptr : locks), kind_(kind) {
  if (!locks_) return;
  form_ = locks_->form(formPath);
  if (!locks_->beginAccess(form_, kind_, changed_)) throw FormBusy(form_->path);
}

FormAccess::FormAccess(FormLocks& locks, FormLocks::Form* form, FormAccessKind kind)
    : locks_(&locks), form_(form), kind_(kind) {
  if (!locks_->beginAccess(form_, kind_, changed_)) throw FormBusy(form_->path);
}

FormAccess::~FormAccess() {
  if (locks_) locks_->endAccess(form_, kind_);
}

}  // namespace kl
