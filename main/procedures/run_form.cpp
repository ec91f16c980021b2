/*
 * Derives the fields of a form whose values live in the run's table. derive copies the linked run
 * entries into the form's own values, lets the derivation work on these, and copies the form's
 * fields back. entries_ links the two sides: entries_[i] is the run entry of form field i + 1, and
 * 0 means there is none.
 */
#include "main/procedures/run_form.h"

#include "main/procedures/run_fields.h"
#include "main/storage/field_values.h"

namespace kl {

RunForm::RunForm(SystemState& state, FormStorage& storage, PreparedForm form, std::vector<int> entries)
    : state_(state),
      storage_(storage),
      form_(std::move(form)),
      entries_(std::move(entries)),
      values_(static_cast<size_t>(form_.form.fields.size())),
      messages_(state),
      engine_(state, form_.form.fields, values_, messages_),
      derivation_(state, engine_, form_.derived) {
  for (int f = 1; f <= form_.form.fields.size(); ++f) {
    const FieldDescriptor& field = form_.form.fields[f];
    values_[static_cast<size_t>(f) - 1] = field.isNumber() ? numberValue(0) : blankValue(field);
  }
  // The hook holds this object's address, so a RunForm must stay where it was built; in a copy it
  // would still work on the first object.
  derivation_.hooks.refreshLookups = [this](const std::vector<int>& changed) {
    refreshLookups(storage_, form_.lookups, values_, changed, engine_.lookups);
  };
}

int RunForm::formFieldOf(int runEntry) const {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i] == runEntry && runEntry != 0) return static_cast<int>(i) + 1;
  return 0;
}

bool RunForm::dependsOn(const std::vector<int>& runEntries) const {
  for (int entry : runEntries) {
    int f = formFieldOf(entry);
    if (f == 0) continue;
    // The colons on both sides keep field 1 from matching field 12, since ":1:" does not occur in
    // ":12:".
    std::string word = ":" + std::to_string(f) + ":";
    for (const DerivedFormula& formula : form_.derived)
      if (formula.reads.find(word) != std::string::npos) return true;
  }
  return false;
}

bool RunForm::derive(RunFields& fields, const std::vector<int>& changedRunEntries, bool all) {
  for (size_t i = 0; i < entries_.size() && i < values_.size(); ++i)
    if (fields.isEntry(entries_[i])) values_[i] = fields.value(entries_[i]);
  std::vector<int> changed;
  for (int entry : changedRunEntries)
    if (int f = formFieldOf(entry)) changed.push_back(f);
  derivation_.beginUserAction();
  derivation_.deriveAll = all;
  DerivationResult result = derivation_.deriveFields(changed);
  // Stops at fieldCount(), so values past it are taken from the run but not written back.
  for (int f = 1; f <= form_.form.fields.fieldCount() && static_cast<size_t>(f) <= entries_.size(); ++f)
    if (fields.isEntry(entries_[static_cast<size_t>(f) - 1]))
      fields.value(entries_[static_cast<size_t>(f) - 1]) = values_[static_cast<size_t>(f) - 1];
  // The values have been copied back even when the result is false.
  return result.end != DerivationEnd::Unresolved;
}

}  // namespace kl
