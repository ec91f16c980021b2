/*
 * Turns stored files back into readable source: each dump function reads the bytes through a
 * reader, then hands the result to the matching source writer. Records can only be cut into fields
 * with a layout. Ordinary forms take it from their definition file, while the menus and
 * relationships fall back to fixed field lengths when theirs is absent. Findings about the data go
 * into the text itself, as lines starting with #.
 */
#include "tools/kldesign/dump_forms.h"

#include "main/procedures/procedure_file.h"
#include "main/storage/choice_list_file.h"
#include "platform/bytes.h"
#include "tools/kldesign/application.h"
#include "tools/kldesign/menu_source.h"
#include "tools/kldesign/records_section.h"
#include "tools/kldesign/source_writer.h"
#include "tools/kldesign/stored_records.h"

namespace kl::design {

namespace {

// Cuts at the first dot; a name without one is kept whole, since find then gives npos.
std::string baseOf(const std::string& name) { return name.substr(0, name.find('.')); }

// Hands back the fields and, through the last two parameters, the record length and a note. The
// note stays untouched when the definition exists, so callers can append it unconditionally.
std::vector<FieldDefRecord> fieldsOrFixed(FileSystem& files, const std::string& definition,
                                          const std::vector<int>& lengths, int& recordLength, std::string& note) {
  if (files.exists(definition)) {
    DefinitionFile d = readDefinitionFile(*files.open(definition, OpenMode::Read));
    recordLength = d.recordLength;
    return d.fields;
  }
  note = "# " + definition + " is missing: the records are read with the system's fixed layout\n";
  // A record is three bytes longer than its fields together: lengths of 20 and 40 give 63.
  recordLength = 3;
  for (int l : lengths) recordLength += l;
  return textFields(lengths);
}

StoredData systemRecords(FileSystem& files, std::string_view definition, std::string_view base,
                         const std::vector<int>& lengths, std::string& note) {
  int recordLength = 0;
  std::vector<FieldDefRecord> fields = fieldsOrFixed(files, std::string(definition), lengths, recordLength, note);
  return readStoredRecords(files, fields, recordLength, std::string(base) + ".DAT");
}

std::string oddStatuses(const StoredData& data) {
  std::string out;
  for (const StoredRecord& r : data.records) {
    if (r.status != 'L' && r.status != 'D') {
      // The cast makes the byte print as a number from 0 to 255 even where char is signed.
      out += "# record " + std::to_string(r.number) + " has the status byte " + std::to_string(uint8_t(r.status)) +
             " (neither live nor deleted); it is shown as deleted\n";
    }
  }
  // The length test keeps the remainder from dividing by zero. A file of 1000 bytes with records
  // of 63 leaves 55 bytes over.
  if (data.recordLength > 0 && data.fileSize % data.recordLength != 0) {
    out += "# the file ends with " + std::to_string(data.fileSize % data.recordLength) +
           " bytes of a partial record, which no one reads\n";
  }
  return out;
}

}  // namespace

std::string definitionFileOf(const std::string& base) {
  if (base == kMenusBase) return std::string(kMenusDefinition);
  if (base == kRelationBase) return std::string(kRelationDefinition);
  return base + ".DEF";
}

std::string dumpDefinition(FileSystem& files, const std::string& name) {
  StoredDefinition stored = readDefinitionBytes(files.readWholeFile(name));
  FormHeader header;
  header.base = baseOf(name);
  // The system names are tested first because baseOf would cut KL.MEN to KL, which is not the
  // form's base. Their file name is put in the header as well, as it does not follow from the
  // base.
  if (name == kMenusDefinition || name == kRelationDefinition) {
    header.kind = FormKind::System;
    header.base = name == kMenusDefinition ? kMenusBase : kRelationBase;
    header.definitionFile = name;
  } else if (files.exists(header.base + ".PRO")) {
    header.kind = FormKind::Input;
  }
  return formSourceText(stored.definition, stored.sequence, header);
}

std::string dumpProcedure(FileSystem& files, const std::string& name) {
  auto file = files.open(name, OpenMode::Read);
  return procedureSourceText(readProcedureFile(*file), baseOf(name));
}

std::string dumpChoiceList(FileSystem& files, const std::string& name) {
  std::optional<ChoiceList> list = readChoiceList(files, name);
  if (!list) return "# " + name + " is empty: no choice list\n";
  return choiceSourceText(*list, name);
}

std::string dumpRecords(FileSystem& files, const std::string& name) {
  std::string definition = definitionFileOf(baseOf(name));
  if (!files.exists(definition)) return "# " + definition + " is missing: the layout of " + name + " is unknown\n";
  DefinitionFile d = readDefinitionFile(*files.open(definition, OpenMode::Read));
  StoredData data = readStoredRecords(files, d.fields, d.recordLength, name);
  int deleted = 0;
  // Whatever is not L counts as deleted, so the statuses L, D and X give 2. The rows below use the
  // same test, which keeps the count and the marks in agreement.
  for (const StoredRecord& r : data.records) deleted += r.status != 'L';
  std::string out = "# " + name + ": " + std::to_string(data.records.size()) + " records of " +
                    std::to_string(d.recordLength) + " bytes, " + std::to_string(deleted) + " of them deleted\n";
  out += oddStatuses(data);
  out += recordsHeader(d.fields) + "\n";
  for (const StoredRecord& r : data.records) out += "  " + recordRow(d.fields, r.values, r.status != 'L') + "\n";
  return out;
}

std::string dumpMenus(FileSystem& files) {
  std::string note;
  StoredData data = systemRecords(files, kMenusDefinition, kMenusBase, menuFieldLengths(), note);
  std::vector<Menu> menus;
  // Deleted menus are kept and flagged, so the count in the heading includes them.
  for (const StoredRecord& r : data.records) menus.push_back(menuFromFieldValues(r.values, r.status != 'L'));
  std::string head = "# MENUS.DAT: " + std::to_string(menus.size()) + " menus\n";
  return head + note + oddStatuses(data) + menuSourceText(menus);
}

std::string dumpRelationships(FileSystem& files) {
  std::string note;
  StoredData data = systemRecords(files, kRelationDefinition, kRelationBase, relationFieldLengths(), note);
  std::vector<Relationship> rels;
  for (const StoredRecord& r : data.records) {
    rels.push_back(relationFromFieldValues(r.values, r.status != 'L'));
    // The sixth value is the stored key. A record with fewer values gets an empty key, which
    // compares as blanks.
    std::string key = r.values.size() > 5 ? r.values[5] : "";
    // The owner is compared with the first 20 characters of the key. Both sides are padded first,
    // so an owner that differs only in trailing blanks raises no note.
    if (padText(rels.back().owner, 20) != padText(key, 40).substr(0, 20)) {
      note += "# record " + std::to_string(r.number) + ": its key holds the owner " +
              quoted(trimRight(padText(key, 20))) + ", not " + quoted(rels.back().owner) +
              "; look-ups find it under the key\n";
    }
  }
  std::string head = "# RELATION.DAT: " + std::to_string(rels.size()) + " relationships\n";
  return head + note + oddStatuses(data) + relationSourceText(rels);
}

}  // namespace kl::design
