#include "tools/kldesign/build.h"

#include <iostream>
#include <set>
#include <stdexcept>

#include "main/storage/directory_files.h"
#include "main/storage/directory_insert.h"
#include "main/storage/form_files.h"
#include "main/storage/form_storage.h"
#include "platform/bytes.h"
#include "platform/run_time_error.h"
#include "tools/kldesign/application_checks.h"
#include "tools/kldesign/definition_writer.h"
#include "tools/kldesign/directory_view.h"
#include "tools/kldesign/form_data.h"
#include "tools/kldesign/installer.h"
#include "tools/kldesign/standard_error_report.h"

namespace kl::design {

namespace {

std::string key(std::string_view text) { return upperCase(trim(text)); }

bool sameLayout(const DefinitionFile& a, const DefinitionFile& b) {
  if (a.recordLength != b.recordLength || a.fields.size() != b.fields.size()) return false;
  for (size_t i = 0; i < a.fields.size(); ++i) {
    if (a.fields[i].length != b.fields[i].length || key(a.fields[i].typeName) != key(b.fields[i].typeName)) {
      return false;
    }
  }
  return true;
}

std::vector<int> indexedFields(const DefinitionFile& d) {
  std::vector<int> out;
  for (size_t i = 0; i < d.fields.size(); ++i) {
    if (key(d.fields[i].indexed) == "YES") out.push_back(static_cast<int>(i) + 1);
  }
  return out;
}

class Stage {
 public:
  Stage(FileSystem& files, Application& app, DirectoryView& target, DirectoryView& staging)
      : app_(app), target_(target), staging_(staging), report_(std::cerr), storage_(staging, report_) {
    (void)files;
  }

  void writeAll(BuildReport& report);
  const std::set<std::string>& removals() const { return removals_; }
  const std::set<std::string>& helpers() const { return helpers_; }

 private:
  void writeForm(FormSource& form, BuildReport& report);
  void writeSystemRecords(const std::string& definitionFile, const std::string& base,
                          const std::vector<SourceRecord>& records);
  // Menus or relationships as the records of their system form.
  template <typename Item>
  void writeSourceRecords(const std::string& definitionFile, const std::string& base, const std::vector<Item>& items,
                          std::vector<std::string> (*valuesOf)(const Item&)) {
    copyFromTarget(definitionFile, false);
    std::vector<FieldDefRecord> fields = readDefinitionBytes(staging_.readWholeFile(definitionFile)).definition.fields;
    std::vector<SourceRecord> records;
    for (const Item& item : items) {
      SourceRecord record;
      record.deleted = item.deleted;
      std::vector<std::string> values = valuesOf(item);
      for (size_t f = 0; f < fields.size(); ++f)
        record.values.push_back(padText(f < values.size() ? values[f] : "", fields[f].length));
      records.push_back(std::move(record));
    }
    writeSystemRecords(definitionFile, base, records);
  }
  void ensureChoiceLists(const DefinitionFile& d);
  void copyFromTarget(const std::string& name, bool helper);
  void writeDirectories();
  void removeStaleFiles(const std::string& base, const std::vector<int>& indexes);

  Application& app_;
  DirectoryView& target_;
  DirectoryView& staging_;
  StandardErrorReport report_;
  FormStorage storage_;
  std::set<std::string> removals_;  // names of the target to remove
  std::set<std::string> helpers_;   // staged files that only served the build
};

void Stage::copyFromTarget(const std::string& name, bool helper) {
  if (staging_.exists(name)) return;
  staging_.writeWholeFile(name, target_.readWholeFile(name));
  if (helper) helpers_.insert(name);
}

void Stage::ensureChoiceLists(const DefinitionFile& d) {
  for (const FieldDefRecord& f : d.fields) {
    if (key(f.typeName) == "CHOICE" && target_.exists(key(f.choiceFile))) copyFromTarget(key(f.choiceFile), true);
  }
}

void Stage::removeStaleFiles(const std::string& base, const std::vector<int>& indexes) {
  std::set<std::string> produced;
  for (int n : indexes) produced.insert(indexFileName(base, n));
  for (const DirectoryEntry& e : target_.find(base + ".*")) {
    std::string extension = e.name.substr(e.name.find('.') + 1);
    bool numbered = !extension.empty() && extension.find_first_not_of("0123456789") == std::string::npos;
    if ((numbered && !produced.count(e.name)) || extension == "PAK") removals_.insert(e.name);
  }
}

void Stage::writeForm(FormSource& form, BuildReport& report) {
  DefinitionFile& d = form.definition;
  std::optional<std::vector<SourceRecord>> records;
  if (form.hasRecords) records = form.records;
  bool keep = false;
  std::string dataFile = form.base + ".DAT";
  if (!records && form.kind != FormKind::Input && target_.exists(dataFile)) {
    uint64_t size = target_.fileSize(dataFile).value_or(0);
    std::optional<StoredDefinition> old;
    if (target_.exists(form.definitionFile)) old = readDefinitionBytes(target_.readWholeFile(form.definitionFile));
    if (size > 0 && (!old || !sameLayout(old->definition, d))) {
      int oldLength = old ? old->definition.recordLength : 0;
      std::string held = oldLength > 0 ? std::to_string(size / oldLength) + " records" : "data";
      throw SourceError(form.sourceName, form.headerLine,
                        "the record layout of this form has changed and the target directory holds " + held + " of " +
                            dataFile + "; give the records in the source, or remove " + dataFile);
    }
    keep = true;
    if (old && !form.sequenceGiven) form.sequence = old->sequence;
    if (old && indexedFields(old->definition) != indexedFields(d)) {
      copyFromTarget(dataFile, false);
      keep = false;  // the data is staged again so its indexes can be built beside it
      records.reset();
    }
  }
  staging_.writeWholeFile(form.definitionFile, encodeDefinition(d, form.sequence));
  removals_.insert(form.base + ".PPR");
  if (form.kind == FormKind::Input) return;
  ++report.forms;
  if (form.kind == FormKind::System) return;  // their records follow from menus and relationships
  if (keep) return;
  ensureChoiceLists(d);
  if (records) {
    writeFormRecords(storage_, form.base, form.definitionFile, *records, form.sequence);
    report.records += static_cast<int>(records->size());
  } else {
    buildFormIndexes(storage_, form.base, form.definitionFile);
  }
  removeStaleFiles(form.base, indexedFields(d));
}

// A system form's definition has a name of its own (KL.MEN, KL.REL), by which storage
// reads it and keeps its sequence counter.
void Stage::writeSystemRecords(const std::string& definitionFile, const std::string& base,
                               const std::vector<SourceRecord>& records) {
  copyFromTarget(definitionFile, false);
  StoredDefinition stored = readDefinitionBytes(staging_.readWholeFile(definitionFile));
  ensureChoiceLists(stored.definition);
  writeFormRecords(storage_, base, definitionFile, records, static_cast<double>(records.size() + 1));
  removals_.insert(base + ".PPR");
  removeStaleFiles(base, indexedFields(stored.definition));
}

void Stage::writeDirectories() {
  struct Listing {
    std::string_view file;
    int length;
    std::vector<std::string> records;  // ours, in source order
    std::set<std::string> titles, names;
  };
  Listing forms{kFormDirectory, FormDirectoryEntry::kLength, {}, {}, {}};
  Listing procs{kProcedureDirectory, ProcedureDirectoryEntry::kLength, {}, {}, {}};
  Listing choices{kChoiceDirectory, ChoiceDirectoryEntry::kLength, {}, {}, {}};
  for (const FormSource& f : app_.forms) {
    if (f.kind != FormKind::Data) continue;
    forms.records.push_back(FormDirectoryEntry{f.title(), "", f.base}.toBytes());
    forms.titles.insert(key(f.title()));
    forms.names.insert(f.base);
  }
  for (const ProcedureSource& p : app_.procedures) {
    procs.records.push_back(ProcedureDirectoryEntry{p.title(), p.base}.toBytes());
    procs.titles.insert(key(p.title()));
    procs.names.insert(p.base);
  }
  for (const ChoiceSource& c : app_.choices) {
    choices.records.push_back(ChoiceDirectoryEntry{trim(c.list.title), c.fileName, choiceListWidth(c.list)}.toBytes());
    choices.titles.insert(key(c.list.title));
    choices.names.insert(c.fileName);
  }
  for (Listing* l : {&forms, &procs, &choices}) {
    if (l->records.empty()) continue;
    // What the target lists keeps its place, except the entries this build replaces.
    std::vector<std::string> all;
    for (const std::string& r : readDirectoryRecords(target_, l->file, l->length)) {
      std::string title = key(r.substr(0, 20));
      std::string name = key(r.substr(l->file == kFormDirectory ? 40 : 20, 12));
      if (!l->titles.count(title) && !l->names.count(name)) all.push_back(r);
    }
    all.insert(all.end(), l->records.begin(), l->records.end());
    for (const std::string& r : all) insertDirectoryEntry(staging_, l->file, l->length, kTitleLength, 0, r);
  }
}

void Stage::writeAll(BuildReport& report) {
  for (const ChoiceSource& c : app_.choices) {
    staging_.writeWholeFile(c.fileName, encodeChoiceList(c.list));
    ++report.choiceLists;
  }
  for (const ProcedureSource& p : app_.procedures) {
    staging_.writeWholeFile(p.base + ".PRO", procedureFileBytes(p.file));
    ++report.procedures;
  }
  for (FormSource& f : app_.forms) writeForm(f, report);
  if (app_.hasMenus) {
    writeSourceRecords(std::string(kMenusDefinition), std::string(kMenusBase), app_.menus, menuFieldValues);
    report.menus = static_cast<int>(app_.menus.size());
  }
  if (app_.hasRelationships) {
    writeSourceRecords(std::string(kRelationDefinition), std::string(kRelationBase), app_.relationships,
                       relationFieldValues);
    report.relationships = static_cast<int>(app_.relationships.size());
  }
  for (const FormSource& f : app_.forms) {
    bool recordsWritten = (f.definitionFile == kMenusDefinition && app_.hasMenus) ||
                          (f.definitionFile == kRelationDefinition && app_.hasRelationships);
    if (f.kind == FormKind::System && !recordsWritten && !target_.exists(f.base + ".DAT")) {
      writeSystemRecords(f.definitionFile, f.base, {});
    }
  }
  writeDirectories();
  // What the system would call inconsistent must not be installed.
  if (report_.inconsistentIndexes() > 0)
    throw std::runtime_error("an index file came out inconsistent; the target is left as it was");
}

void removeQuietly(FileSystem& files, const std::string& folder) {
  try {
    removeFolder(files, folder);
  } catch (const RunTimeError&) {
    // A folder that cannot be removed now is removed by the next build.
  }
}

std::string stagingFolder(const std::string& target) { return target + ".KLDESIGN-NEW"; }
std::string asideFolder(const std::string& target) { return target + ".KLDESIGN-OLD"; }

}  // namespace

void recoverInterruptedBuild(FileSystem& files, const std::string& target) {
  Installer(files, target, stagingFolder(target), asideFolder(target)).putBack();
  removeFolder(files, stagingFolder(target));
  removeFolder(files, asideFolder(target));
}

BuildReport buildApplication(FileSystem& files, Application& app, const std::string& target) {
  std::optional<DirectoryEntry> existing = files.stat(target);
  if (existing && !existing->isDirectory) throw std::runtime_error(target + " is not a folder");
  recoverInterruptedBuild(files, target);
  std::string staging = stagingFolder(target), aside = asideFolder(target);
  DirectoryView targetView(files, target);
  checkApplication(app, targetView);

  bool created = !existing;
  BuildReport report;
  try {
    if (created) files.makeDirectory(target);
    files.makeDirectory(staging);
    files.makeDirectory(aside);
    DirectoryView stagingView(files, staging);
    {
      Stage stage(files, app, targetView, stagingView);
      stage.writeAll(report);
      for (const std::string& h : stage.helpers()) stagingView.remove(h);
      std::vector<std::string> installs;
      for (const DirectoryEntry& e : stagingView.find("*"))
        if (!e.isDirectory) installs.push_back(e.name);
      Installer installer(files, target, staging, aside);
      installer.install(installs, {stage.removals().begin(), stage.removals().end()});
    }
  } catch (...) {
    removeQuietly(files, staging);
    // Files still aside wait there for the next build to put them back.
    if (!Installer(files, target, staging, aside).hasPlan()) removeQuietly(files, aside);
    if (created) {
      try {
        files.removeDirectory(target);
      } catch (const RunTimeError&) {
      }
    }
    throw;
  }
  removeQuietly(files, staging);
  removeQuietly(files, aside);
  return report;
}

}  // namespace kl::design
