#pragma once
// "Alter VAT Rates": the five rates of the VAT functions of the formulas, edited in a box
// and stored in the common settings file KL.C0 for every terminal.
#include "main/admin/number_editors.h"

namespace kl {

struct SystemState;

// Enter and Down move to the next rate, Up to the previous one (both round the five); F2
// stores the five rates and puts them in force at once, Esc leaves them as they were.
void vatRatesDialog(SystemState& state, const NumberEditors& editors);

}  // namespace kl
