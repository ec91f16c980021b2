/*
 * Resolves LOOKUP references of formulas into numbered cells of a table and fills that table from
 * the records of other forms. resolveLookups comes first: it collects a row per relationship and a
 * column per field looked up, and puts their numbers into the formula text. refreshLookups then
 * uses those rows to find the record by key and copy its fields into the table. Row and column
 * numbers are baked into the formulas, so neither the rows nor their fields may be reordered
 * afterwards.
 */
#include "main/entry/lookups.h"

#include <algorithm>

#include "main/admin/relationships.h"
#include "main/formula/number_text.h"
#include "main/storage/field_values.h"
#include "main/storage/form_files.h"
#include "main/storage/form_records.h"
#include "main/storage/form_storage.h"
#include "platform/bytes.h"
#include "platform/run_time_error.h"

namespace kl {

namespace {

struct Reference {
  size_t start = 0, end = 0;  // the reference's text, "LOOKUP" to ")"
  std::string relationship, field;
};

// The next LOOKUP( ... ) outside quotes from position from.
bool nextReference(const std::string& text, size_t from, Reference& ref) {
  // Positions found in the capitals are applied to text itself, so upperCase has to keep the
  // length.
  std::string upper = upperCase(text);
  for (size_t at = upper.find("LOOKUP", from); at != std::string::npos; at = upper.find("LOOKUP", at + 1)) {
    // An odd number of quotes before the word means it stands inside a string literal.
    size_t quotes = static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '"'));
    if (quotes % 2 != 0) continue;
    size_t open = text.find_first_not_of(' ', at + 6);
    if (open == std::string::npos || text[open] != '(') continue;
    size_t close = text.find(')', open);
    // With no closing parenthesis after this point, no later reference can be complete either.
    if (close == std::string::npos) return false;
    std::string inside = text.substr(open + 1, close - open - 1);
    size_t comma = inside.find(',');
    if (comma == std::string::npos) continue;
    ref.start = at;
    ref.end = close + 1;
    ref.relationship = upperCase(trim(inside.substr(0, comma)));
    std::string rest = inside.substr(comma + 1);
    // Anything after a second comma is dropped: LOOKUP(cust, name, x) gives CUST and NAME.
    ref.field = upperCase(trim(rest.substr(0, rest.find(','))));
    return true;
  }
  return false;
}

// The first field starts at 3, so after fields of lengths 10 and 5 the third one is at 18.
// layoutOf counts from the same start, and the two must agree.
int32_t offsetOfField(const FieldRecords& records, int number) {
  int32_t offset = 3;
  for (int i = 1; i < number && i <= static_cast<int>(records.fields.size()); ++i)
    offset += records.fields[static_cast<size_t>(i - 1)].length;
  return offset;
}

// name must already be in capitals, since just the stored name is converted; 0 means not found.
int fieldNumberIn(const FieldRecords& records, const std::string& name) {
  for (size_t i = 0; i < records.fields.size(); ++i)
    if (upperCase(trimRight(records.fields[i].name)) == name) return static_cast<int>(i + 1);
  return 0;
}

// Enough of the secondary form to read its records.
FormDefinition layoutOf(const std::string& base, const FieldRecords& records) {
  FormDefinition form;
  form.base = base;
  form.dataFile = dataFileName("", base);
  form.recordLength = records.recordLength;
  int32_t offset = 3;
  for (size_t i = 0; i < records.fields.size(); ++i) {
    FieldDescriptor field = describeField(records.fields[i], static_cast<int>(i + 1), offset, base, FormLoadSettings{});
    offset += field.length;
    form.fields.addField(std::move(field));
  }
  return form;
}

// The row of the relationship, resolving it on first use.
size_t rowOf(FormStorage& storage, const std::string& ownerTitle, const FieldTable& fields, const std::string& name,
             std::vector<LookupRelationship>& rows, LookupProblems& problems, FieldRecords& secondary) {
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].name == name) {
      // The row does not hold the field records, so they are read again for columnOf to resolve a
      // further field. If they cannot be had, the empty set makes that field unknown.
      if (!rows[i].secondaryBase.empty())
        secondary = FormDefinition::readFieldRecords(storage.files, "", rows[i].secondaryBase).value_or(FieldRecords{});
      return i;
    }
  LookupRelationship row;
  row.name = name;
  ResolvedRelationship r = resolveRelationship(storage, trimRight(ownerTitle), name, fields);
  // Without a key field on the secondary side there is nothing to search by, so the relationship
  // counts as lost too. Its row is still added, with keyField 0: the formula gets a valid row
  // number, refreshLookups skips the row, and the name is reported once, because later references
  // find the row.
  if (r.failure == ResolvedRelationship::Failure::None && r.secondaryKeyField) {
    row.keyField = r.ownerKeyField;
    row.secondaryBase = r.secondaryBase;
    row.recordLength = r.secondaryFields.recordLength;
    const FieldDefRecord& key = r.secondaryFields.fields[static_cast<size_t>(r.secondaryKeyField - 1)];
    row.keyOffset = offsetOfField(r.secondaryFields, r.secondaryKeyField);
    row.keyLength = key.length;
    row.keyClass = keyClassOf(upperCase(trimRight(key.typeName)));
    row.keyIndex = r.secondaryKeyIndex;
    row.secondary = layoutOf(row.secondaryBase, r.secondaryFields);
    secondary = std::move(r.secondaryFields);
  } else {
    problems.lostSecondaryForms.push_back(name);
  }
  rows.push_back(std::move(row));
  // An index is returned, not a reference, because a later push_back may move the rows.
  return rows.size() - 1;
}

// A field looked up twice shares one column. An unknown name gets a column as well, with number 0,
// whose entry stays empty.
size_t columnOf(LookupRelationship& row, const FieldRecords& secondary, const std::string& field) {
  for (size_t i = 0; i < row.fields.size(); ++i)
    if (row.fields[i].name == field) return i;
  LookedUpField looked;
  looked.name = field;
  if (int n = fieldNumberIn(secondary, field)) {
    const FieldDefRecord& record = secondary.fields[static_cast<size_t>(n - 1)];
    looked.number = n;
    looked.offset = offsetOfField(secondary, n);
    looked.length = record.length;
    looked.keyClass = keyClassOf(upperCase(trimRight(record.typeName)));
  }
  row.fields.push_back(looked);
  return row.fields.size() - 1;
}

}  // namespace

std::vector<LookupReference> lookupReferences(const std::string& formula) {
  std::vector<LookupReference> references;
  Reference ref;
  // Going on from the end of the last reference keeps the formula order.
  for (size_t from = 0; nextReference(formula, from, ref); from = ref.end)
    references.push_back({ref.relationship, ref.field});
  return references;
}

FormDefinition secondaryLayout(FileSystem& files, const std::string& base) {
  return layoutOf(base, FormDefinition::readFieldRecords(files, "", base).value_or(FieldRecords{}));
}

LookupProblems resolveLookups(FormStorage& storage, const std::string& ownerTitle, const FieldTable& fields,
                              std::vector<DerivedFormula>& derived, std::vector<LookupRelationship>& relationships) {
  LookupProblems problems;
  for (DerivedFormula& formula : derived) {
    Reference ref;
    size_t from = 0;
    while (nextReference(formula.text, from, ref)) {
      FieldRecords secondary;
      size_t row = rowOf(storage, ownerTitle, fields, ref.relationship, relationships, problems, secondary);
      size_t column = columnOf(relationships[row], secondary, ref.field);
      // The call counts from 1: index 0 for the row and 1 for the column give Lookup(1,2).
      std::string call = "Lookup(" + std::to_string(row + 1) + "," + std::to_string(column + 1) + ")";
      formula.text.replace(ref.start, ref.end - ref.start, call);
      // The search has to go on behind the new call: it ignores case, so Lookup(1,2) would be
      // taken for a reference to a relationship named 1 and the loop would not end. For the same
      // reason a formula must not be resolved twice.
      from = ref.start + call.size();
    }
  }
  return problems;
}

void refreshLookups(FormStorage& storage, std::vector<LookupRelationship>& relationships,
                    const std::vector<std::string>& values, const std::vector<int>& changed, LookupTable& table) {
  // The table grows to the number of relationships and is not cut, so rows already read keep their
  // entries.
  if (table.size() < relationships.size()) table.resize(relationships.size());
  for (size_t r = 0; r < relationships.size(); ++r) {
    LookupRelationship& row = relationships[r];
    if (row.keyField < 1 || static_cast<size_t>(row.keyField) > values.size()) continue;
    // A row whose key did not change keeps what was read before.
    if (std::find(changed.begin(), changed.end(), row.keyField) == changed.end()) continue;
    std::vector<std::string>& entries = table[r];
    // The row is emptied before the search, so a blank key or a key without a record leaves blanks
    // and not the values of the previous record.
    entries.assign(row.fields.size(), "");
    const std::string& key = values[static_cast<size_t>(row.keyField) - 1];
    if (row.secondaryBase.empty() || trim(key).empty() || row.recordLength <= 0) continue;
    // A numeric key is searched as stored; a text key is padded with blanks to the key length, so
    // AB with length 5 is searched with three blanks behind it.
    std::string searched = row.keyClass == 'N' ? key : padText(trimRight(key), static_cast<size_t>(row.keyLength));
    try {
      if (!storage.files.exists(row.keyIndex)) continue;
      int32_t n = storage.indexes.searchKey(row.keyIndex, row.keyLength, searched, 1, row.keyClass == 'N' ? 'N' : 'E');
      if (n < 1) continue;
      FormRecords records(storage.files, row.secondary, storage.indexes);
      Record record;
      if (!records.readRecord(n, record)) continue;
      for (size_t i = 0; i < row.fields.size(); ++i) {
        const LookedUpField& f = row.fields[i];
        // Skips unknown fields, which have number 0, and fields beyond the values of the record;
        // their entries stay empty.
        if (f.number < 1 || static_cast<size_t>(f.number) > record.values.size()) continue;
        const std::string& value = record.values[static_cast<size_t>(f.number) - 1];
        // Numbers go into the table as text without leading blanks, and a value that holds no
        // number as an empty text.
        if (f.keyClass == 'N') {
          std::optional<double> number = storedNumber(value);
          entries[i] = number ? trimLeft(numberText(*number)) : "";
        } else {
          entries[i] = trimRight(value);
        }
      }
    } catch (const RunTimeError&) {
      // A secondary form that cannot be read leaves its row empty.
      entries.assign(row.fields.size(), "");
    }
  }
}

}  // namespace kl
