#pragma once
// The repair of a data directory from what the integrity check finds: start-up recovery,
// a pack of each form whose indexes or records need it, a fresh listing of the directory
// files. No live or deleted record is ever dropped: a form whose records cannot all be
// read is left alone and named, and the bytes of a record cut short are kept aside.
#include <ostream>
#include <string>
#include <vector>

#include "main/storage/form_storage.h"

namespace kl::design {

enum class RepairOutcome {
  Sound,    // the directory checks sound afterwards
  Left,     // problems remain that no automatic repair puts right
  Refused,  // another program works in the directory: nothing was changed
};

// forms: base names or titles to pack whatever the check finds; empty: the forms the check
// finds unsound. What is done goes to out, one line each.
RepairOutcome repairDataDirectory(FormStorage& storage, const std::vector<std::string>& forms, std::ostream& out);

// Where the bytes of a record cut short at the end of <base>.DAT are kept: <base>.CUT.
std::string cutRecordFileName(const std::string& base);

}  // namespace kl::design
