#pragma once
// FOR form [(directory)] [ALIAS a] [WITH criterion] [NEW RECORD] [UNIQUE] [NO LOCK]
// [PRIVATE]: a record loop over a form's records, in record order or through an index,
// or the one new record of a NEW RECORD loop.
#include <string>

namespace kl {

class ProcedureRun;

void runFor(ProcedureRun& run);
// The value of the criterion is known: the loop begins.
void resumeSelectionValue(ProcedureRun& run, const std::string& value);

}  // namespace kl
