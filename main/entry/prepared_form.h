#pragma once
// A form made ready for a screen: its definition with every control line parsed, every
// formula translated with its reads list, GOTO targets as field numbers and the look-ups
// resolved. The entry screen and the procedure input screen open forms through this.
#include <optional>
#include <string>
#include <vector>

#include "main/entry/field_controls.h"
#include "main/entry/lookups.h"
#include "main/formula/derivation.h"
#include "main/storage/form_definition.h"
#include "main/storage/prepared_image.h"

namespace kl {

struct FormStorage;
struct SystemState;

struct GotoEntry {
  std::string name;  // the target as the control line named it
  int source = 0;
  int target = 0;
};

struct PreparedForm {
  FormDefinition form;
  std::vector<std::string> helpTexts;          // per field 1..n at [f - 1]; empty for none
  std::vector<DerivedFormula> derived;         // translated
  std::vector<GotoEntry> gotos;                // targets 1..n only
  std::vector<int> loadTimeFields;             // "CURRENT"
  std::vector<int> saveTimeFields;             // "RETEST"
  std::vector<std::string> mandatoryFormulas;  // translated, by the fields' mandatoryFormula positions
  std::vector<LookupRelationship> lookups;
  std::string disableText;
  int startField = 0;     // 0: none
  int autoDialField = 0;  // 0: none

  int gotoTarget(int field) const;
  const std::string& helpText(int field) const;
  bool hasEnterableField() const;
};

// The form prepared from its definition, as the user meets it: a missing definition is
// named on row 7 until a key, a form without an enterable field says so in a box, a lost
// secondary form of a relationship is named on row 2; each but the last gives nothing.
// The field table ends in the system entries of the purpose: CUR_FLD, SEQUENCE and RECORD
// NUMBER for the entry screen, CUR_FLD and FUN_KEY for a procedure's input screen.
std::optional<PreparedForm> prepareForm(SystemState& state, FormStorage& storage, const std::string& base,
                                        ImagePurpose purpose = ImagePurpose::EntryScreen);

// The preparation itself, from a loaded definition (the input screen and tests use it).
PreparedForm prepareDefinition(SystemState& state, FormStorage& storage, FormDefinition form,
                               LookupProblems* problems = nullptr);

}  // namespace kl
