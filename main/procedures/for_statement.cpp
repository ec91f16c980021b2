#include "main/procedures/for_statement.h"

#include "main/formula/number_text.h"
#include "main/procedures/control_flow.h"
#include "main/procedures/interpreter.h"
#include "main/procedures/loop_forms.h"
#include "main/procedures/subindex.h"
#include "main/storage/copy_files.h"
#include "main/storage/field_values.h"
#include "main/storage/form_storage.h"
#include "platform/bytes.h"

namespace kl {

namespace {

constexpr double kLargestSequence = 2'000'000'000;

bool startsWith(const std::string& text, std::string_view prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// The NEXT that closes the FOR at `at`, and whether the loop's own body writes.
void scanBody(const StatementTable& statements, int at, LoopLevel& level) {
  int depth = 0;
  level.nextStatement = statements.count() + 1;
  for (int i = at + 1; i <= statements.count(); ++i) {
    std::string upper = upperCase(statements.text(i));
    if (startsWith(upper, "FOR ")) {
      ++depth;
    } else if (upper == "NEXT") {
      if (depth == 0) {
        level.nextStatement = i;
        return;
      }
      --depth;
    } else if (depth == 0 && (upper == "UPDATE RECORD" || upper == "DELETE RECORD" || upper == "DELETE RECORDS")) {
      level.writing = true;
    }
  }
}

LoopLevel* levelOf(RecordLoops& loops, int forStatement) {
  for (auto& level : loops.levels)
    if (level->forStatement == forStatement) return level.get();
  return nullptr;
}

// A new level for the FOR at the program counter, its form loaded; nothing when the run
// has been stopped.
LoopLevel* newLevel(ProcedureRun& run) {
  RunState& s = run.state();
  std::optional<ForClause> spec = parseForClause(run.statement().substr(4));
  if (!spec) {
    run.fail("Missing Right Bracket !");
    return nullptr;
  }
  auto level = std::make_unique<LoopLevel>();
  level->number = static_cast<int>(s.loops.levels.size()) + 1;
  level->forStatement = run.current();
  level->spec = std::move(*spec);
  level->prefix = level->spec.prefix();
  scanBody(s.statements, run.current(), *level);
  if (!openLoopForm(run, *level)) return nullptr;
  if (level->spec.needsValue()) {
    level->valueFormula = level->spec.value;
    run.translate(level->valueFormula);
  }
  s.loops.levels.push_back(std::move(level));
  return s.loops.levels.back().get();
}

int lockModeOf(const RunState& s, const LoopLevel& level) {
  if (level.picklist || level.spec.isPrivate || level.spec.subindex) return -1;
  int mode = 2;
  if (level.spec.indexed()) mode = level.spec.noLock ? 2 : 1;
  if (level.spec.is("NEW") || level.writing) mode = 0;
  if (s.indexOff) mode = 3;
  return mode;
}

// The criterion's field and its index; false when the run has been stopped.
bool findKey(ProcedureRun& run, LoopLevel& level) {
  level.indexFile.clear();
  if (level.spec.subindex) {
    useSubindex(run, level);
    return true;
  }
  if (!level.spec.indexed()) return true;
  if (!level.keyField) level.keyField = level.form.fields.find(level.spec.field);
  int f = level.keyField;
  if (f < 1 || f > level.form.fields.fieldCount() || !level.form.fields[f].isIndexed()) {
    run.fail("The selection criteria field must be indexed. OK!");
    return false;
  }
  const FieldDescriptor& field = level.form.fields[f];
  level.indexFile = level.form.directory + field.indexFile;
  level.keyClass = field.keyClass;
  level.keyLength = field.length;
  return true;
}

// A form held already in a mode that excludes others, or in the mode wanted (the loop runs
// again), needs no new lock test.
bool lockForm(ProcedureRun& run, LoopLevel& level) {
  level.lockMode = lockModeOf(run.state(), level);
  if (level.lockMode < 0) return true;
  OpenForms& open = run.storage().openForms;
  const std::string& path = level.formPath();
  if (open.heldWithAny(path, {0, 3, level.lockMode})) return true;
  if (open.hold(path, level.lockMode)) return true;
  run.stopQuietly();  // the lock layer has told the user
  return false;
}

// NO LOCK: the loop walks a copy of the index of its own.
void usePrivateIndexCopy(ProcedureRun& run, LoopLevel& level) {
  if (!level.spec.noLock || level.indexFile.empty()) return;
  std::string copy = run.system().terminalId + std::to_string(level.number);
  run.storage().indexes.removeIndexFile(copy);
  copyFiles(run.system().files, level.indexFile, copy);
  level.indexFile = copy;
}

void setSystemField(ProcedureRun& run, const LoopLevel& level, LoopSystemField f, std::optional<double> value) {
  run.fields().setNumber(level.systemField(f), value);
}

void startLoop(ProcedureRun& run, LoopLevel& level) {
  RunState& s = run.state();
  s.loops.current = level.number;
  level.active = true;
  level.firstSearch = 1;
  level.skipGroup = false;
  level.sorting = false;
  level.current = 0;
  // Other levels of the same form, or a command, may have changed its files meanwhile.
  s.loops.catchUp(level);
  level.slots = level.records->recordCount();
  std::optional<IndexHeader> header;
  if (!level.indexFile.empty()) header = run.storage().indexes.indexHeader(level.indexFile, level.keyLength);
  setSystemField(run, level, kTotalCopies, 0);
  setSystemField(run, level, kTotalRecords, header ? header->liveEntries : level.slots);
  setSystemField(run, level, kRecordNumber, 0);
  if (level.picklist) {
    setSystemField(run, level, kSequence, std::nullopt);
  } else {
    double sequence = level.records->sequenceCounter();
    setSystemField(run, level, kSequence, sequence > kLargestSequence ? 1 : sequence);
  }
  if (!s.loops.batch) s.loops.batch = std::make_unique<IndexBatch>(run.storage().indexes);
  run.jumpTo(level.forStatement + 1);
  if (level.spec.is("NEW")) {
    level.current = level.slots + 1;
    setSystemField(run, level, kRecordNumber, level.current);
  } else {
    s.loops.advance = true;
  }
}

}  // namespace

void runFor(ProcedureRun& run) {
  RunState& s = run.state();
  LoopLevel* level = levelOf(s.loops, run.current());
  if (level) {
    level->parent = s.loops.current;  // run again inside an enclosing DO: the form stays loaded
  } else {
    int parent = s.loops.current;
    level = newLevel(run);
    if (!level) return;
    level->parent = parent;
  }
  if (!findKey(run, *level) || !lockForm(run, *level)) return;
  usePrivateIndexCopy(run, *level);
  openBlock(run);
  s.blocks.back().loopLevel = level->number;
  s.loops.current = level->number;
  if (level->spec.needsValue()) {
    run.evaluate(level->valueFormula, 0, ResumePoint::SelectionValue);
    return;
  }
  startLoop(run, *level);
}

void resumeSelectionValue(ProcedureRun& run, const std::string& value) {
  LoopLevel* level = run.state().loops.currentLevel();
  if (!level) return;
  if (level->keyClass == 'N') {
    level->selection = value == " " ? std::string(kNumberLength, ' ') : numberValue(numericValue(value));
  } else {
    std::string_view text = value;
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    level->selection.assign(text);  // into the memory of the last selection: an inner FOR runs once per record
    if (level->spec.is("=  ")) level->selection.resize(static_cast<size_t>(level->keyLength), ' ');
  }
  startLoop(run, *level);
}

}  // namespace kl
