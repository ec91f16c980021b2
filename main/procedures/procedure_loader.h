#pragma once
// Loading a procedure for a run: the statement text cut into statements, the output-field
// declaration, the report layout, and the output variables its placements create.
#include <string>

#include "main/procedures/report_layout.h"
#include "main/procedures/run_fields.h"
#include "main/procedures/statement_table.h"
#include "platform/file_system.h"

namespace kl {

struct LoadedProcedure {
  StatementTable statements;
  ReportLayout layout;
  // The line of a DECLARE OUTPUT FIELDS that follows another statement; 0 when none.
  // The run must not start (kDeclarationsFirstMessage).
  int misplacedDeclarationLine = 0;
  bool damaged = false;  // what could be read is there, but the run must not start
};

LoadedProcedure loadProcedure(File& file);

// For each kept placement whose declared name holds no "." and is not yet a name of the
// table (compared exactly), a variable of the placement's type and data width: blank text,
// or the number 0.
void addOutputVariables(const ReportLayout& layout, RunFields& fields);

}  // namespace kl
