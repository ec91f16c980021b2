/*
 * Opens the form a FOR clause names, gives its fields and four system fields entries at the end of
 * the run's table, and takes them all away again. Opening loads the definition, makes the level's
 * indexes and records, then adds the entries and maps the derived fields onto them. The levels
 * share the table size kept in RecordLoops::fieldsBefore, to which closing cuts the table back.
 * Closing therefore removes all levels together, while releasing closes their files and leaves
 * levels and entries in place.
 */
#include "main/procedures/loop_forms.h"

#include "main/console/system_state.h"
#include "main/formula/message_line.h"
#include "main/procedures/interpreter.h"
#include "main/procedures/loop_lookups.h"
#include "main/procedures/picklist_form.h"
#include "main/shell/form_load_screen.h"
#include "main/storage/directory_files.h"
#include "main/storage/field_values.h"
#include "main/storage/form_files.h"
#include "main/storage/form_storage.h"
#include "platform/bytes.h"

namespace kl {

namespace {

constexpr int kLookupMessageMs = 4000;

// Private entries live in files of the terminal's own.
void usePrivateFiles(FormDefinition& form, std::string_view terminalId) {
  form.dataFile = privateEntriesName(form.dataFile, form.directory.size(), terminalId);
  for (int f = 1; f <= form.fields.fieldCount(); ++f)
    if (!form.fields[f].indexFile.empty())
      form.fields[f].indexFile = privateEntriesName(form.fields[f].indexFile, 0, terminalId);
}

// The form the level's FOR clause names, or nothing when the run has been stopped.
std::optional<FormDefinition> loadLevelForm(ProcedureRun& run, const ForClause& spec) {
  SystemState& system = run.system();
  // PICKLIST and TEMP are taken before the search by title, so a form with either title is not
  // found by it here.
  if (spec.form == "PICKLIST") return picklistForm(system.terminalId);
  std::string base;
  if (spec.form == "TEMP") {
    base = temporaryFormBase(system.terminalId);
  } else if (std::optional<FormDirectoryEntry> entry = findForm(system.files, spec.form, spec.directory)) {
    base = trimRight(entry->fileName);
  } else {
    run.fail("Unknown Form Name.");
    return std::nullopt;
  }
  std::string definition = definitionFileName(spec.directory, base);
  // Tested ahead of loadForm so that the run stops with a message naming the file; a failure
  // inside loadForm ends it without one.
  if (!system.files.exists(definition)) {
    run.fail("The Form Definition file \"" + definition + "\" has Been Erased");
    return std::nullopt;
  }
  std::optional<FormDefinition> form = loadForm(system, spec.directory, base);
  if (!form) run.stopQuietly();  // the user has been told why
  return form;
}

void addLevelFields(ProcedureRun& run, LoopLevel& level) {
  RunFields& fields = run.fields();
  RecordLoops& loops = run.state().loops;
  // Zero means that no loop form has entries yet. A nested loop must leave the value alone, or
  // closing would keep the outer form's entries.
  if (loops.fieldsBefore == 0) loops.fieldsBefore = fields.size();
  const FieldTable& table = level.form.fields;
  // With 40 entries in the table and a form of 5 fields, firstEntry is 41, the fields take 41 to
  // 45 and the system fields 46 to 49.
  level.firstEntry = fields.size() + 1;
  level.fieldCount = table.fieldCount();
  for (int f = 1; f <= table.fieldCount(); ++f) {
    FieldDescriptor entry = table[f];
    entry.name = level.prefix + "." + (level.picklist ? entry.name : upperCase(entry.name));
    fields.add(entry, entry.isNumber() ? std::string(kNumberLength, ' ') : blankValue(entry));
  }
  // The order must match LoopSystemField, because systemField finds these entries by offset from
  // the last field.
  for (const char* name : {".TOTAL COPIES", ".TOTAL RECORDS", ".SEQUENCE", ".RECORD NUMBER"})
    fields.add(numberEntry(level.prefix + name, "INTEGER"), numberValue(0));
  run.rebuildNameIndex();
}

// The form's own entries in the run's table: its fields, no CUR_FLD, its SEQUENCE and
// RECORD NUMBER.
void prepareDerivedFields(ProcedureRun& run, LoopLevel& level) {
  const FormDefinition& form = level.form;
  if (form.derivationLines.empty()) return;
  PreparedForm prepared = prepareDefinition(run.system(), run.storage(), form);
  if (prepared.derived.empty()) return;
  // Positions left at 0 have no entry in the run's table. For 5 fields starting at entry 41,
  // positions 0 to 4 hold 41 to 45, position 5 stays 0, and positions 6 and 7 hold 48 and 49.
  std::vector<int> entries(static_cast<size_t>(prepared.form.fields.size()), 0);
  for (int f = 1; f <= level.fieldCount; ++f) entries[static_cast<size_t>(f) - 1] = level.firstEntry + f - 1;
  if (entries.size() >= static_cast<size_t>(level.fieldCount) + 3) {
    entries[static_cast<size_t>(level.fieldCount) + 1] = level.systemField(kSequence);
    entries[static_cast<size_t>(level.fieldCount) + 2] = level.systemField(kRecordNumber);
  }
  level.derived = std::make_unique<RunForm>(run.system(), run.storage(), std::move(prepared), std::move(entries));
}

}  // namespace

std::string temporaryFormBase(std::string_view terminalId) {
  std::string base = "SPARE";
  // At most four characters are taken, so the name keeps its five: "12" gives S12RE and "ABCDE"
  // gives SABCD.
  std::string id(terminalId.substr(0, 4));
  base.replace(1, id.size(), id);
  return base;
}

bool openLoopForm(ProcedureRun& run, LoopLevel& level) {
  SystemState& system = run.system();
  std::optional<FormDefinition> form = loadLevelForm(run, level.spec);
  if (!form) return false;
  level.picklist = level.spec.form == "PICKLIST";
  level.form = std::move(*form);
  // The private names must be in the form before the indexes and records are made from it below.
  if (level.spec.isPrivate && !level.picklist) usePrivateFiles(level.form, system.terminalId);
  if (level.form.recordLength <= 0) {
    run.stopQuietly();
    return false;
  }
  // A lookup problem is shown and the loop still opens; the run is not stopped for it.
  if (!level.picklist)
    if (std::optional<std::string> problem = loopLookupProblem(run.storage(), level.form))
      ScreenMessageLine(system).show({{true, *problem, kLookupMessageMs}});
  RecordLoops& loops = run.state().loops;
  level.indexes = std::make_unique<LoopIndexes>(run.storage().indexes, loops.deferred, level.form);
  level.records = std::make_unique<FormRecords>(system.files, level.form, *level.indexes);
  // Picklist and private loops leave the form's sequence counter alone.
  level.records->setSequenceUpdates(!level.picklist && !level.spec.isPrivate);
  // This sets firstEntry and fieldCount, which prepareDerivedFields needs for its mapping.
  addLevelFields(run, level);
  prepareDerivedFields(run, level);
  return true;
}

void closeLoopForms(ProcedureRun& run) {
  RunState& s = run.state();
  RecordLoops& loops = s.loops;
  FormStorage& storage = run.storage();
  loops.batch.reset();
  for (auto& level : loops.levels) {
    if (level->records) level->records->close();
    // With NO LOCK the traversal walks a private copy of the index, which is removed with its
    // level; otherwise the index file stays.
    if (level->spec.noLock && !level->indexFile.empty()) storage.indexes.removeIndexFile(level->indexFile);
  }
  storage.openForms.releaseAll();
  loops.levels.clear();
  loops.current = 0;
  loops.advance = false;
  if (loops.fieldsBefore > 0) {
    // Entries are cut from the end, so the fields that stood before the first loop form keep their
    // numbers. The names are indexed again because those of the loop forms are gone.
    s.fields.cutBack(loops.fieldsBefore);
    loops.fieldsBefore = 0;
    run.rebuildNameIndex();
  }
}

void releaseLoopFiles(ProcedureRun& run) {
  RecordLoops& loops = run.state().loops;
  loops.batch.reset();
  for (auto& level : loops.levels)
    if (level->records) level->records->close();
  // The new batch is made after the files are closed, and only while levels remain, so that index
  // files opened later are again kept open between uses.
  if (!loops.levels.empty()) loops.batch = std::make_unique<IndexBatch>(run.storage().indexes);
}

}  // namespace kl
