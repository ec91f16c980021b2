#pragma once
// The procedure input screen: the procedure's input form filled in before a run. It is
// the entry screen's field loop on a form without records: the same editors, derivation,
// field controls, auto-dial and spelling check, and one of F2, F4, F5, F7, F8, F9, F10
// ends it with that key in FUN_KEY for the procedure to test.
#include "main/procedures/procedure_input.h"

namespace kl {

struct FormStorage;
struct SystemState;

enum class InputScreenEnd { Run, Cancelled };

// Fills input.fields and input.values: the input form's fields, CUR_FLD and FUN_KEY; only
// the last two for a procedure without an input form, which runs at once. recalled keeps
// the values of the last run. A form that cannot be opened cancels the run.
InputScreenEnd openInputScreen(SystemState& state, FormStorage& storage, ProcedureInput& input, bool recalled);

// The input as the screen starts it, without the screen and without deriving: the input
// form prepared, every field blank, CUR_FLD 0 and FUN_KEY -1. False when the form cannot
// be opened.
bool blankInput(SystemState& state, FormStorage& storage, ProcedureInput& input);

// The screen with the contract of InputScreen: a cancelled run sets the error flag.
InputScreen standardInputScreen(FormStorage& storage);

}  // namespace kl
