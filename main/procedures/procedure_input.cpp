#include "main/procedures/procedure_input.h"

#include "main/console/system_state.h"
#include "main/shell/form_load_screen.h"
#include "main/storage/field_values.h"

namespace kl {

namespace {

constexpr int kCurrentFieldStart = 0;
constexpr int kFunctionKeyStart = -1;

void setStartValues(ProcedureInput& input) {
  size_t n = input.values.size();
  input.values[n - 2] = numberValue(kCurrentFieldStart);
  input.values[n - 1] = numberValue(kFunctionKeyStart);
}

}  // namespace

void blankInput(SystemState& state, ProcedureInput& input, bool recalled) {
  if (recalled && input.fields.size() >= 2) {
    setStartValues(input);
    return;
  }
  input.fields = FieldTable();
  input.values.clear();
  if (input.hasForm) {
    input.form = loadForm(state, "", input.base);
    if (!input.form) {
      state.errorFlag = ErrorFlag::Set;
      return;
    }
    const FieldTable& form = input.form->fields;
    for (int f = 1; f <= form.fieldCount(); ++f) {
      input.fields.addField(form[f]);
      input.values.push_back(form[f].isNumber() ? std::string(kNumberLength, ' ') : blankValue(form[f]));
    }
  }
  input.fields.addSystemEntry("CUR_FLD");
  input.fields.addSystemEntry("FUN_KEY");
  input.values.resize(input.values.size() + 2);
  setStartValues(input);
}

}  // namespace kl
