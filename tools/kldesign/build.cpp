/*
 * Compiles an application's sources into files in a staging folder and then moves them into the
 * target data directory. A build first recovers what interrupted work left and checks the sources.
 * A Stage then writes choice lists, procedures, forms, system records and directories in that
 * order, since later steps read what earlier ones staged. It also collects the names to remove,
 * the helper files and the reformatted forms, which steer the install that follows. Recovery
 * apart, the target's contents change only in that install, after staging has ended without an
 * inconsistent index.
 */
#include "tools/kldesign/build.h"

#include <iostream>
#include <set>
#include <stdexcept>

#include "main/storage/directory_files.h"
#include "main/storage/directory_insert.h"
#include "main/storage/form_files.h"
#include "main/storage/form_storage.h"
#include "main/storage/recover_interrupted_work.h"
#include "main/storage/reformat_files.h"
#include "platform/bytes.h"
#include "platform/code_page.h"
#include "platform/run_time_error.h"
#include "tools/kldesign/application_checks.h"
#include "tools/kldesign/definition_writer.h"
#include "tools/kldesign/directory_view.h"
#include "tools/kldesign/form_data.h"
#include "tools/kldesign/installer.h"
#include "tools/kldesign/reformat.h"
#include "tools/kldesign/reformat_install.h"
#include "tools/kldesign/standard_error_report.h"

namespace kl::design {

namespace {

// Makes names and keywords comparable: " Yes " and "YES" give the same key.
std::string key(std::string_view text) { return upperCase(trim(text)); }

// Fields are numbered from 1, the numbering indexFileName is given: with the second and fourth
// field indexed the result is {2, 4}. The ascending order lets two layouts be compared directly.
std::vector<int> indexedFields(const DefinitionFile& d) {
  std::vector<int> out;
  for (size_t i = 0; i < d.fields.size(); ++i) {
    if (key(d.fields[i].indexed) == "YES") out.push_back(static_cast<int>(i) + 1);
  }
  return out;
}

// Holds references, so the application and both views must outlive it. It reads the target but
// writes only to staging; what should vanish from the target is merely recorded in removals_.
class Stage {
 public:
  Stage(FileSystem& files, Application& app, DirectoryView& target, DirectoryView& staging)
      : app_(app), target_(target), staging_(staging), report_(std::cerr), storage_(staging, report_) {
    (void)files;
  }

  void writeAll(BuildReport& report);
  const std::set<std::string>& removals() const { return removals_; }
  const std::set<std::string>& helpers() const { return helpers_; }
  // The forms whose records were reformatted: their files are put in place apart.
  const std::vector<std::string>& reformats() const { return reformats_; }
  StorageReport& report() { return report_; }

 private:
  void writeForm(FormSource& form, BuildReport& report);
  void writeSystemRecords(const std::string& definitionFile, const std::string& base,
                          const std::vector<SourceRecord>& records);
  // Menus or relationships as the records of their system form.
  template <typename Item>
  void writeSourceRecords(const std::string& definitionFile, const std::string& base, const std::vector<Item>& items,
                          std::vector<std::string> (*valuesOf)(const Item&)) {
    // The field lengths come from the staged definition, so a form changed in the sources shapes
    // these records too; writeAll stages the forms first for this.
    copyFromTarget(definitionFile, false);
    std::vector<FieldDefRecord> fields = readDefinitionBytes(staging_.readWholeFile(definitionFile)).definition.fields;
    std::vector<SourceRecord> records;
    for (const Item& item : items) {
      SourceRecord record;
      record.deleted = item.deleted;
      std::vector<std::string> values = valuesOf(item);
      // Values match fields by position: with 6 fields and 4 values the last two are blank, and
      // values past the last field are dropped.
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
  // Must stay above storage_: members are constructed in declaration order, and storage_ is given
  // this report.
  StandardErrorReport report_;
  FormStorage storage_;
  std::set<std::string> removals_;  // names of the target to remove
  std::set<std::string> helpers_;   // staged files that only served the build
  std::vector<std::string> reformats_;
};

void Stage::copyFromTarget(const std::string& name, bool helper) {
  // A name already staged is left alone and does not become a helper, so a file made from the
  // sources is neither overwritten by the target's copy nor removed before the install.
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
  // New index files replace old ones of the same name, so only those without a successor are
  // recorded: with indexes 1 and 3 built, the target's file for index 2 goes.
  std::set<std::string> produced;
  for (int n : indexes) produced.insert(indexFileName(base, n));
  for (const DirectoryEntry& e : target_.find(base + ".*")) {
    if (isIndexFileName(e.name) && !produced.count(e.name)) removals_.insert(e.name);
  }
}

void Stage::writeForm(FormSource& form, BuildReport& report) {
  DefinitionFile& d = form.definition;
  // Records given but empty still replace the target's data; only without hasRecords does the code
  // below look at what the target holds.
  std::optional<std::vector<SourceRecord>> records;
  if (form.hasRecords) records = form.records;
  bool keep = false, reformat = false;
  std::string dataFile = form.base + ".DAT";
  std::optional<StoredDefinition> old;
  // Existing data has three outcomes: the same layout and indexes keep it untouched, other indexed
  // fields stage a copy to index anew, and another layout leads to a reformat. An empty data file
  // never counts as changed.
  if (!records && form.kind != FormKind::Input && target_.exists(dataFile)) {
    uint64_t size = target_.fileSize(dataFile).value_or(0);
    if (target_.exists(form.definitionFile)) old = readDefinitionBytes(target_.readWholeFile(form.definitionFile));
    if (old && !form.sequenceGiven) form.sequence = old->sequence;
    // Records of another layout are reformatted; without the old definition, or for a
    // system form (whose records follow from the sources), nothing says what they hold.
    bool changed = size > 0 && (!old || needsReformat(old->definition, d));
    // This throw also guarantees that old is set whenever reformat becomes true, which the
    // reformatRecords call below relies on.
    if (changed && (!old || form.kind == FormKind::System)) {
      // Only a known, nonzero record length gives a count: 1200 bytes at 60 a record read as "20
      // records", otherwise the message says "data".
      int oldLength = old ? old->definition.recordLength : 0;
      std::string held = oldLength > 0 ? std::to_string(size / oldLength) + " records" : "data";
      throw SourceError(form.sourceName, form.headerLine,
                        "the record layout of this form has changed and the target directory holds " + held + " of " +
                            dataFile + " without the definition they were written with; give the records in the " +
                            "source, or remove " + dataFile);
    }
    reformat = changed;
    keep = !changed;
    // Going from indexed fields {1} to {1, 2} takes this path: the data file is staged, and
    // clearing keep sends it on to buildFormIndexes below.
    if (keep && old && indexedFields(old->definition) != indexedFields(d)) {
      copyFromTarget(dataFile, false);
      keep = false;  // the data is staged again so its indexes can be built beside it
      records.reset();
    }
  }
  staging_.writeWholeFile(form.definitionFile, encodeDefinition(d, form.sequence));
  if (form.kind != FormKind::Data) {
    removals_.insert(form.base + ".PPR");
    if (form.kind == FormKind::System) ++report.forms;
    return;  // the records of system forms follow from menus and relationships
  }
  ++report.forms;
  if (reformat) {
    // The reformat removes the old indexes and image itself, in its own order.
    ensureChoiceLists(d);
    report.reformatted +=
        reformatRecords(target_, old->definition, storage_, form.base, form.definitionFile, std::cerr);
    buildFormIndexes(storage_, form.base, form.definitionFile);
    reformats_.push_back(form.base);
    return;
  }
  removals_.insert(form.base + ".PPR");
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
  // The counter is set past the records, deleted ones included: 5 records give 6, none give 1.
  writeFormRecords(storage_, base, definitionFile, records, static_cast<double>(records.size() + 1));
  removals_.insert(base + ".PPR");
  removeStaleFiles(base, indexedFields(stored.definition));
}

void Stage::writeDirectories() {
  // One directory file with the entries this build adds; titles and names are what an old entry is
  // compared with to decide whether it is replaced.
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
    // With nothing of this kind in the sources the directory is not staged, so the target's file
    // stays as it is.
    if (l->records.empty()) continue;
    // What the target lists keeps its place, except the entries this build replaces.
    std::vector<std::string> all;
    for (const std::string& r : readDirectoryRecords(target_, l->file, l->length)) {
      std::string title = key(r.substr(0, 20));
      // The name starts at byte 40 in a form entry and at byte 20 in the others. Either match
      // alone drops the old entry, so a form given a new title but the same file is not listed
      // twice.
      std::string name = key(r.substr(l->file == kFormDirectory ? 40 : 20, 12));
      if (!l->titles.count(title) && !l->names.count(name)) all.push_back(r);
    }
    all.insert(all.end(), l->records.begin(), l->records.end());
    for (const std::string& r : all) insertDirectoryEntry(staging_, l->file, l->length, kTitleLength, 0, r);
  }
}

void Stage::writeAll(BuildReport& report) {
  // Choice lists go first so that ensureChoiceLists finds those of the sources staged and does not
  // fetch the target's older ones.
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
  // A system form that got no records from the sources and has no data file in the target is
  // written with zero records; a data file already there is not replaced by an empty one.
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

// The names derive from the target's alone, so a later run finds the folders a dead build left:
// DATA gives DATA.KLDESIGN-NEW.
std::string stagingFolder(const std::string& target) { return target + ".KLDESIGN-NEW"; }
std::string asideFolder(const std::string& target) { return target + ".KLDESIGN-OLD"; }

// What interrupted work that recovery could not put right left in the directory: the
// build would read or replace files that are not what they seem.
std::optional<std::string> unfinishedWork(FileSystem& directory) {
  if (directory.exists(kOldDefinitionFile)) return std::string(kOldDefinitionFile);
  for (const DirectoryEntry& e : directory.find("*.PAK"))
    if (!e.isDirectory) return e.name;
  for (std::string_view copy : {kFormDirectorySafetyCopy, kChoiceDirectorySafetyCopy})
    if (directory.fileSize(copy).value_or(0) > 0) return std::string(copy);
  return std::nullopt;
}

}  // namespace

// putBack has to run before the folders are removed, since the aside folder holds files moved out
// of the target. It runs even when the target is missing; only the storage recovery needs the
// folder.
void recoverInterruptedBuild(FileSystem& files, const std::string& target) {
  std::optional<DirectoryEntry> folder = files.stat(target);
  if (folder && folder->isDirectory) {
    // The work the system itself would finish at its next start: a reformat of this
    // designer's, a pack, a directory insert.
    DirectoryView view(files, target);
    StandardErrorReport report(std::cerr);
    FormStorage storage(view, report);
    recoverInterruptedWork(storage);
  }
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
  if (std::optional<std::string> left = unfinishedWork(targetView))
    throw std::runtime_error(target + " holds " + toUtf8(*left) +
                             ", left by interrupted work that recovery could not put right; see to it first");
  checkApplication(app, targetView);

  // Rests on the lookup made before recovery, so a failed build tries to remove the target only if
  // it was not there at the start.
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
      // Helpers go before the listings below, which would otherwise install them.
      for (const std::string& h : stage.helpers()) stagingView.remove(h);
      // A reformatted form's files are put in place by the reformat protocol, last.
      std::vector<std::vector<std::string>> reformatted;
      std::set<std::string> apart;
      // reformatted[i] belongs to reformats()[i], and the install callback depends on both keeping
      // the same order. The names also go into apart, so that the general install skips them.
      for (const std::string& base : stage.reformats()) {
        reformatted.emplace_back();
        for (const DirectoryEntry& e : stagingView.find(base + ".*")) {
          reformatted.back().push_back(e.name);
          apart.insert(e.name);
        }
      }
      std::vector<std::string> installs;
      for (const DirectoryEntry& e : stagingView.find("*"))
        if (!e.isDirectory && !apart.count(e.name)) installs.push_back(e.name);
      Installer installer(files, target, staging, aside);
      installer.install(installs, {stage.removals().begin(), stage.removals().end()}, [&] {
        for (size_t i = 0; i < reformatted.size(); ++i)
          installReformat(files, target, staging, stage.reformats()[i], reformatted[i], stage.report());
      });
    }
  } catch (...) {
    removeQuietly(files, staging);
    // Files still aside wait there for the next build to put them back.
    if (!Installer(files, target, staging, aside).hasPlan()) removeQuietly(files, aside);
    if (created) {
      // A failure here is swallowed so that the throw below still passes on the original error.
      try {
        files.removeDirectory(target);
      } catch (const RunTimeError&) {
      }
    }
    throw;
  }
  // The install has succeeded by now, so a folder that cannot be removed does not fail the build.
  removeQuietly(files, staging);
  removeQuietly(files, aside);
  return report;
}

}  // namespace kl::design
