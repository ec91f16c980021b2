#pragma once
// DECLARE VARIABLES ... END adds a variable per line "name AS type"; the block of
// DECLARE OUTPUT FIELDS ... END was read at load and is passed over.
namespace kl {

class ProcedureRun;

void runDeclareVariables(ProcedureRun& run);
void skipOutputDeclaration(ProcedureRun& run);

}  // namespace kl
