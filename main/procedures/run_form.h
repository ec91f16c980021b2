#pragma once
// A form whose fields stand in the run's field table: the procedure's input form, or the
// form a FOR loop opened. Its derived fields are recomputed as the entry screen
// recomputes them: with the form's own formulas (they name the form's fields), its
// look-ups and the one derivation module, on a copy of the form's values that is taken
// from the run's table and given back.
#include <memory>
#include <string>
#include <vector>

#include "main/entry/prepared_form.h"
#include "main/formula/derivation.h"
#include "main/formula/formula_engine.h"
#include "main/formula/message_line.h"

namespace kl {

struct FormStorage;
struct RunFields;
struct SystemState;

class RunForm {
 public:
  // entries[f - 1]: the run entry that stands for entry f of the form's own table (its
  // fields, then its system entries); 0 for one the run does not have.
  RunForm(SystemState& state, FormStorage& storage, PreparedForm form, std::vector<int> entries);
  RunForm(const RunForm&) = delete;
  RunForm& operator=(const RunForm&) = delete;

  const PreparedForm& prepared() const { return form_; }
  // Some derived formula reads one of these run entries.
  bool dependsOn(const std::vector<int>& runEntries) const;
  bool hasDerivedFields() const { return !form_.derived.empty(); }
  // Recomputes the derived fields that depend on the changed run entries (all of them
  // with `all`) and stores them in the run's table. False when they would not settle
  // (the user has been told and has pressed a key).
  bool derive(RunFields& fields, const std::vector<int>& changedRunEntries, bool all);

 private:
  int formFieldOf(int runEntry) const;

  SystemState& state_;
  FormStorage& storage_;
  PreparedForm form_;
  std::vector<int> entries_;
  std::vector<std::string> values_;
  ScreenMessageLine messages_;
  FormulaEngine engine_;
  Derivation derivation_;
};

}  // namespace kl
