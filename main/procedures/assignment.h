#pragma once
// name = formula: to a field or variable of the run, to the system date or time (the
// program's own clock), to the global number, or to "Output" (the destination).
#include <string>
#include <string_view>

namespace kl {

class ProcedureRun;

// The statement holds "=" with neither a double quote nor "(" before the first one.
bool isAssignment(std::string_view statement);
void runAssignment(ProcedureRun& run);
void resumeAssignment(ProcedureRun& run, const std::string& result);
// The assignment stores into a number entry of the run's table, which takes the result
// as a number; resumeNumberAssignment stores that number.
bool assignsNumber(const ProcedureRun& run);
void resumeNumberAssignment(ProcedureRun& run, double value);

}  // namespace kl
