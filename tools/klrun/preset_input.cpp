/*
 * Builds the function that stands in for the input screen. When called, it blanks the form, stores
 * the presets and then checks the mandatory fields. A problem goes into the refusal text together
 * with the error flag, and an empty refusal means the input was accepted.
 */
#include "tools/klrun/preset_input.h"

#include "main/console/system_state.h"
#include "main/formula/stored_value.h"
#include "main/procedures/input_screen.h"
#include "platform/bytes.h"

namespace kl::run {

namespace {

bool isBlankValue(std::string_view value) { return value.find_first_not_of(' ') == std::string_view::npos; }

// Empty when every preset went in and every mandatory field has a value.
std::string fill(SystemState& state, ProcedureInput& input, const std::vector<PresetValue>& presets) {
  const int fields = input.fields.fieldCount();
  for (const PresetValue& preset : presets) {
    // Field numbers start at 1 while values is indexed from 0, hence the f - 1 below. A field
    // preset twice keeps the later value.
    int f = input.fields.find(upperCase(preset.field));
    if (f < 1 || f > fields) return "the input form has no field " + preset.field;
    const FieldDescriptor& field = input.fields[f];
    std::optional<std::string> stored = storedValueFromText(field, preset.text, state.settings);
    if (!stored) return "the field " + field.name + " cannot take \"" + preset.text + "\"";
    input.values[static_cast<size_t>(f - 1)] = *stored;
  }
  // Runs after the presets are in and looks at the stored values, so a preset of nothing but
  // blanks does not satisfy a mandatory field.
  for (int f = 1; f <= fields; ++f) {
    const FieldDescriptor& field = input.fields[f];
    if (field.mandatorySetting == kAlwaysMandatory && isBlankValue(input.values[static_cast<size_t>(f - 1)]))
      return "the field " + field.name + " must be filled in: --set " + field.name + "=VALUE";
  }
  return "";
}

}  // namespace

InputScreen presetInput(FormStorage& storage, std::vector<PresetValue> presets, std::string& refusal) {
  // The returned function owns the presets but only refers to storage and refusal, so both must
  // outlive it.
  return [&storage, presets = std::move(presets), &refusal](SystemState& state, ProcedureInput& input, bool recalled) {
    if (recalled) {
      refusal = "the procedure recalls its input screen, which needs a terminal";
      state.errorFlag = ErrorFlag::Set;
      return;
    }
    if (!blankInput(state, storage, input)) {
      refusal = "the input form " + input.base + ".DEF cannot be loaded";
      state.errorFlag = ErrorFlag::Set;
      return;
    }
    refusal = fill(state, input, presets);
    if (!refusal.empty()) state.errorFlag = ErrorFlag::Set;
  };
}

}  // namespace kl::run
