#pragma once
// Look-ups through relationships: LOOKUP(relationship, field) in a formula reads a field
// of the secondary form's record whose key equals this form's key field. At opening the
// references become "Lookup(row, column)" calls on the look-up table; after a key field
// changes, its row of the table is read again from the secondary form's files.
#include <cstdint>
#include <string>
#include <vector>

#include "main/formula/derivation.h"
#include "main/formula/formula_engine.h"
#include "main/storage/form_definition.h"

namespace kl {

struct FormStorage;

// One field read from a secondary record.
struct LookedUpField {
  std::string name;
  int number = 0;      // among the secondary form's fields; 0 when it has no such field
  int32_t offset = 0;  // in the secondary record
  int length = 0;
  char keyClass = 'T';
};

// One relationship in order of first use.
struct LookupRelationship {
  std::string name;           // capitals
  int keyField = 0;           // this form's key field; 0 when the relationship is broken
  std::string secondaryBase;  // empty when the secondary form is missing
  int32_t recordLength = 0;
  int32_t keyOffset = 0;
  int keyLength = 0;
  char keyClass = 'T';
  std::string keyIndex;  // the secondary key field's index file
  std::vector<LookedUpField> fields;
  // The secondary form's field layout, through which its records are read.
  FormDefinition secondary;
};

// A LOOKUP reference of a formula before translation, names in capitals.
struct LookupReference {
  std::string relationship;
  std::string field;
};
// Every reference of the formula, in formula order.
std::vector<LookupReference> lookupReferences(const std::string& formula);

// Enough of a secondary form to read its records: its fields at their places.
FormDefinition secondaryLayout(FileSystem& files, const std::string& base);

// What resolving found that the user must be told of: relationships whose secondary form
// is missing, by name.
struct LookupProblems {
  std::vector<std::string> lostSecondaryForms;
};

// Rewrites every LOOKUP reference of the formulas (before translation) into a Lookup
// call, filling the relationship rows (before the reads lists are built; a derived
// formula then reads the key fields of the rows it calls). ownerTitle: this form's title.
LookupProblems resolveLookups(FormStorage& storage, const std::string& ownerTitle, const FieldTable& fields,
                              std::vector<DerivedFormula>& derived, std::vector<LookupRelationship>& relationships);

// Reads again the rows whose key field is among the changed fields. values: the stored
// values of this form's fields (1-based as values[f - 1]).
void refreshLookups(FormStorage& storage, std::vector<LookupRelationship>& relationships,
                    const std::vector<std::string>& values, const std::vector<int>& changed, LookupTable& table);

}  // namespace kl
