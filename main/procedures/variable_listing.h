#pragma once
// The listing of LIST VARIABLES: the global number, then every entry of the run's field
// table with its value, one line each. Its texts come from the procedure-run block of
// the message file (lines 1 to 9), which the menu loop loads before a run.
#include <string>

namespace kl {

struct RunFields;
struct SystemState;

// Writes the listing into the file (PROCVAR.R + terminal identifier), replacing it.
void writeVariableListing(SystemState& state, const RunFields& fields, const std::string& file);

}  // namespace kl
