/*
 * Follows the lookups in a form's derivation formulas through to the fields they name and returns
 * a message for the first one that breaks. For each reference the path runs from the
 * relationship's name to its record, from there to the secondary form, and on to that form's field
 * definitions. Nothing is shown or stopped here; the caller decides what to do with the text.
 */
#include "main/procedures/loop_lookups.h"

#include "main/admin/relationships.h"
#include "main/entry/field_controls.h"
#include "main/entry/lookups.h"
#include "main/storage/directory_files.h"
#include "main/storage/form_definition.h"
#include "main/storage/form_files.h"
#include "main/storage/form_storage.h"
#include "platform/bytes.h"

namespace kl {

namespace {

std::string quoted(const std::string& text) { return "\"" + trimRight(text) + "\""; }

std::optional<std::string> problemOf(FormStorage& storage, const FormDefinition& form, const std::string& fieldName,
                                     const LookupReference& ref) {
  const std::string& name = ref.relationship;
  // A result of 0 means there is no such relationship for this form's title.
  int32_t record = findRelationship(storage, trimRight(form.title), name);
  if (!record) return "A relationship name in field " + quoted(fieldName) + " is mis-spelled or deleted";
  if (!storage.files.exists(dataFileName("", kRelationBase))) return "The file \"RELATION.DAT\" is missing";
  std::optional<RelationshipNames> names = readRelationship(storage, record);
  // A relationship record that cannot be read ends in the same message as a secondary form that is
  // not found.
  std::optional<FormDirectoryEntry> secondary = names ? findForm(storage.files, names->secondaryTitle) : std::nullopt;
  if (!secondary) return "The secondary form in relationship " + quoted(name) + " is mis-spelled or deleted";
  // The owner's key is sought in the form being opened, the other two fields in the secondary
  // form's definition.
  if (!form.fields.find(names->ownerKeyField))
    return "The primary fieldname in relationship " + quoted(name) + " is mis-spelled or deleted";
  std::optional<FieldRecords> fields =
      FormDefinition::readFieldRecords(storage.files, "", trimRight(secondary->fileName));
  if (!fields) return "The definition file for form " + quoted(names->secondaryTitle) + " is missing";
  auto isField = [&](const std::string& wanted) {
    for (const FieldDefRecord& f : fields->fields)
      if (upperCase(trimRight(f.name)) == wanted) return true;
    return false;
  };
  if (!isField(names->secondaryKeyField))
    return "The secondary fieldname in relationship " + quoted(name) + " is mis-spelled or deleted";
  if (!isField(ref.field))
    return "The looked up fieldname in field " + quoted(fieldName) + " is mis-spelled or deleted";
  return std::nullopt;
}

}  // namespace

std::optional<std::string> loopLookupProblem(FormStorage& storage, const FormDefinition& form) {
  for (int f = 1; f <= form.fields.fieldCount(); ++f) {
    const FieldDescriptor& field = form.fields[f];
    // Derivation lines count from 1. With 3 lines, a field with 0 or 4 is skipped and one with 3
    // reads the element at index 2.
    if (field.derivationLine < 1 || static_cast<size_t>(field.derivationLine) > form.derivationLines.size()) continue;
    std::string formula = parseControlLine(form.derivationLines[static_cast<size_t>(field.derivationLine) - 1]).formula;
    for (const LookupReference& ref : lookupReferences(formula))
      if (std::optional<std::string> problem = problemOf(storage, form, field.name, ref)) return problem;
  }
  return std::nullopt;
}

}  // namespace kl
