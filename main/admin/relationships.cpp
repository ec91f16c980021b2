/*
 * Finds relationship records by owner and name, and follows them to the secondary form they point
 * to. The record layout is built in code, so reading a record does not depend on loading its
 * definition first. A lookup goes from the two names to a fixed-width key, from the key to a
 * record number, and from the record to the names of the secondary form and the two linked fields.
 * Those names are then matched against the forms directory and both field lists.
 */
#include "main/admin/relationships.h"

#include "main/storage/directory_files.h"
#include "main/storage/field_table.h"
#include "main/storage/form_files.h"
#include "main/storage/form_records.h"
#include "main/storage/form_storage.h"
#include "platform/bytes.h"

namespace kl {

namespace {

constexpr int kNameLength = 20;

std::string nameOf(const std::string& value) { return upperCase(trimRight(value)); }

}  // namespace

FormDefinition relationForm() {
  FormDefinition form;
  form.base = kRelationBase;
  form.definitionName = kRelationDefinition;
  form.dataFile = dataFileName("", kRelationBase);
  form.recordLength = kRelationRecordLength;
  const char* names[] = {"OWNER", "SECONDARY FORM", "OWNER KEY", "SECONDARY KEY", "NAME", "KEY"};
  // The five 20-byte fields start at 3, 23, 43, 63 and 83 and the key at 103; 103 + 40 gives the
  // record length of 143, so a changed width must change that constant too.
  int32_t offset = 3;
  for (int i = 1; i <= 6; ++i) {
    FieldDescriptor field;
    field.name = names[i - 1];
    field.typeName = "TEXT";
    field.keyClass = 'T';
    field.length = static_cast<int16_t>(i == 6 ? kRelationKeyLength : kNameLength);
    field.displayWidth = field.length;
    field.offset = offset;
    offset += field.length;
    if (i == 6) {
      field.indexed = 'Y';
      field.indexFile = std::string(kRelationIndexFile);
    }
    form.fields.addField(field);
  }
  form.fields.addRecordSystemEntries();
  return form;
}

// The fixed width makes trailing blanks irrelevant, but names that agree in their first 20
// characters give the same key. Letter case is left as given.
std::string relationshipKey(std::string_view ownerTitle, std::string_view relationshipName) {
  return padText(ownerTitle, kNameLength) + padText(relationshipName, kNameLength);
}

int32_t findRelationship(FormStorage& storage, std::string_view ownerTitle, std::string_view relationshipName) {
  return storage.indexes.searchKey(kRelationIndexFile, kRelationKeyLength,
                                   relationshipKey(ownerTitle, relationshipName), 1, 'E');
}

std::optional<RelationshipNames> readRelationship(FormStorage& storage, int32_t recordNumber) {
  FormDefinition form = relationForm();
  FormRecords records(storage.files, form, storage.indexes);
  Record record;
  // Values count from 0 and start with the owner, so 1 to 3 are the secondary form, owner key and
  // secondary key.
  if (!records.readRecord(recordNumber, record) || record.values.size() < 4) return std::nullopt;
  return RelationshipNames{nameOf(record.values[1]), nameOf(record.values[2]), nameOf(record.values[3])};
}

ResolvedRelationship resolveRelationship(FormStorage& storage, std::string_view ownerTitle,
                                         std::string_view relationshipName, const FieldTable& ownerFields) {
  FileSystem& files = storage.files;
  ResolvedRelationship r;
  int32_t recordNumber = findRelationship(storage, ownerTitle, relationshipName);
  // A record that cannot be read is reported just like one that was not found.
  std::optional<RelationshipNames> names = recordNumber ? readRelationship(storage, recordNumber) : std::nullopt;
  if (!names) {
    r.failure = ResolvedRelationship::Failure::NoRelationship;
    return r;
  }
  r.names = *names;
  std::optional<FormDirectoryEntry> secondary = findForm(files, r.names.secondaryTitle);
  if (!secondary) {
    r.failure = ResolvedRelationship::Failure::NoSecondaryForm;
    return r;
  }
  r.secondaryBase = trimRight(secondary->fileName);
  // A key field missing on either side is not a failure: its number stays 0 and failure stays
  // None, so callers must test the numbers as well.
  r.ownerKeyField = ownerFields.find(r.names.ownerKeyField);
  if (std::optional<FieldRecords> fields = FormDefinition::readFieldRecords(files, "", r.secondaryBase)) {
    r.secondaryFields = std::move(*fields);
    for (size_t i = 0; i < r.secondaryFields.fields.size() && !r.secondaryKeyField; ++i)
      if (nameOf(r.secondaryFields.fields[i].name) == r.names.secondaryKeyField) r.secondaryKeyField = int(i + 1);
  }
  // Field numbers count from 1, so a match at i = 2 gives field 3 and the index file of that
  // number. Without a match the index name stays empty.
  if (r.secondaryKeyField) r.secondaryKeyIndex = indexFileName(r.secondaryBase, r.secondaryKeyField);
  return r;
}

}  // namespace kl
