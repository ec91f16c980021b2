#pragma once
// One hold of a form in a lock mode (lockRequest) that is let go (lockRelease) when it goes
// out of scope, however the work it guards ends.
#include <string>

#include "main/storage/form_locks.h"

namespace kl {

class FormLockHold {
 public:
  FormLockHold(FormLocks& locks, std::string formPath, int mode)
      : locks_(locks), formPath_(std::move(formPath)), mode_(mode) {}
  ~FormLockHold() { release(); }
  FormLockHold(const FormLockHold&) = delete;
  FormLockHold& operator=(const FormLockHold&) = delete;

  // False when another terminal's hold excludes the mode for the whole wait.
  bool take() { return held_ || (held_ = locks_.lockRequest(formPath_, mode_)); }
  void release() {
    if (held_) locks_.lockRelease(formPath_, mode_);
    held_ = false;
  }

 private:
  FormLocks& locks_;
  std::string formPath_;
  int mode_;
  bool held_ = false;
};

}  // namespace kl
