/*
 * Gives a procedure without an input form its two entries, with names and start values in the same
 * order.
 */
#include "main/procedures/procedure_input.h"

#include "main/storage/field_values.h"

namespace kl {

void inputWithoutForm(ProcedureInput& input) {
  input.fields = FieldTable();
  input.fields.addSystemEntry("CUR_FLD");
  input.fields.addSystemEntry("FUN_KEY");
  input.values = {numberValue(kCurrentFieldStart), numberValue(kFunctionKeyStart)};
}

}  // namespace kl
