#pragma once
// The locking hooks callers place around exclusive work on a form. This system runs one
// terminal per data directory: every request is granted and nothing is written.
#include <string_view>

namespace kl {

enum LockMode : int {
  kLockSaveRecord = 0,
  kLockAllForms = 2,     // batch work on every form (automatic pack)
  kLockOneForm = 3,      // packing or clearing one form
  kLockByProcedure = 5,  // the procedure commands LOCK and UNLOCK
};

bool lockRequest(std::string_view formPath, int mode);
void lockSet(std::string_view formPath, int mode);
void lockRelease(std::string_view formPath, int mode);

}  // namespace kl
