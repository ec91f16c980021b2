#include "main/procedures/loop_traversal.h"

#include "main/procedures/control_flow.h"
#include "main/procedures/interpreter.h"
#include "main/procedures/loop_forms.h"
#include "main/storage/form_storage.h"
#include "main/storage/sequence_counter.h"

namespace kl {

namespace {

char matchClassOf(const LoopLevel& level) { return level.keyClass == 'N' ? 'N' : 'E'; }

// The number of keys equal to the selection, the first match just found; the cursor
// stays on that match (kept meanwhile in the level's own cursor memory, unless a UNIQUE
// loop, which ends after this record, will not need it).
int countCopies(IndexStore& indexes, LoopLevel& level) {
  // Most keys are held once: the entry beside the match tells so without a step.
  bool single = indexes.nextMatchIsNone(level.indexFile, level.keyLength, level.selection, matchClassOf(level));
  if (single && level.spec.unique) return 1;
  level.cursor = indexes.cursor();
  if (single) return 1;
  int copies = 1;
  while (indexes.searchKey(level.indexFile, level.keyLength, level.selection, 2, matchClassOf(level))) ++copies;
  indexes.restoreCursor(level.cursor);
  return copies;
}

// The record number of the next index entry in the loop's order; 0 at the end. The
// cursor is the loop's own between two calls: the body may walk other indexes.
int32_t nextIndexed(ProcedureRun& run, LoopLevel& level) {
  IndexStore& indexes = run.storage().indexes;
  const std::string& file = level.indexFile;
  int k = level.keyLength;
  const ForClause& spec = level.spec;
  bool first = level.firstSearch == 1;
  bool leaveGroup = level.skipGroup;
  const char* walk = level.spec.unique || leaveGroup ? "U" : " ";
  level.skipGroup = false;
  level.firstSearch = 2;
  bool equal = spec.is("=  ");
  if (equal && !first && (spec.unique || leaveGroup)) return 0;  // one record of the key only
  if (!first) indexes.restoreCursor(level.cursor);
  int32_t n = 0;
  if (equal) {
    if (first) {
      n = indexes.searchKey(file, k, level.selection, 1, matchClassOf(level));
      if (n) {
        run.fields().setNumber(level.systemField(kTotalCopies), countCopies(indexes, level));
        return n;  // counting left the cursor saved in the level (a UNIQUE loop ends next)
      }
    } else {
      n = indexes.searchKey(file, k, level.selection, 2, matchClassOf(level));
    }
  } else if (spec.is("ORD") || spec.is("GOE") || spec.is("GRT")) {
    if (first && spec.is("ORD")) indexes.rewindIndex(file, k, level.keyClass);
    if (first && !spec.is("ORD")) indexes.seekKey(file, k, level.selection, level.keyClass, spec.is("GRT"));
    n = indexes.nextEntry(file, k, walk, first);
  } else {
    if (first && spec.is("REV")) indexes.windToEnd(file, k, level.keyClass);
    if (first && !spec.is("REV")) indexes.seekKey(file, k, level.selection, level.keyClass, spec.is("LOE"));
    n = indexes.previousEntry(file, k, walk, first);
  }
  level.cursor = indexes.cursor();
  return n;
}

void resetSystemFields(ProcedureRun& run, const LoopLevel& level) {
  for (LoopSystemField f : {kTotalCopies, kTotalRecords, kRecordNumber})
    run.fields().setNumber(level.systemField(f), 0);
}

// The blocks above the level's own FOR block end first (a DO, or an inner loop).
void endBlocksAbove(ProcedureRun& run, const LoopLevel& level) {
  RunState& s = run.state();
  while (s.blocks.size() > 1 && s.blocks.back().loopLevel != level.number) {
    if (LoopLevel* inner = s.loops.level(s.blocks.back().loopLevel)) {
      endLoop(run, *inner, false);
      continue;
    }
    if (!s.doStack.empty()) s.doStack.pop_back();
    endBlock(run);
  }
}

}  // namespace

void advanceLoop(ProcedureRun& run) {
  RunState& s = run.state();
  LoopLevel* level = s.loops.currentLevel();
  s.loops.advance = false;
  if (!level) return;
  s.current = level->forStatement;
  RunFields& fields = run.fields();
  Record& record = level->record;
  bool emptySubindex = false;
  if (level->spec.subindex) {
    std::optional<IndexHeader> header = run.storage().indexes.indexHeader(level->indexFile, level->keyLength);
    emptySubindex = !header || header->liveEntries <= 0;
  }
  while (level->slots > 0 && !emptySubindex) {
    int32_t n = 0;
    if (level->spec.is("ALL")) {
      n = level->current < level->slots ? level->current + 1 : 0;
      if (n) level->current = n;
    } else {
      n = nextIndexed(run, *level);
    }
    if (n == 0) break;
    if (level->records->readRecord(n, record) != kLiveRecord) continue;
    for (int f = 1; f <= level->fieldCount && static_cast<size_t>(f) <= record.values.size(); ++f)
      fields.value(level->firstEntry + f - 1) = record.values[static_cast<size_t>(f) - 1];
    level->current = n;
    fields.setNumber(level->systemField(kRecordNumber), n);
    return;
  }
  endLoop(run, *level, true);
}

void endLoop(ProcedureRun& run, LoopLevel& level, bool jump) {
  RunState& s = run.state();
  endBlocksAbove(run, level);
  if (s.blocks.size() > 1 && s.blocks.back().loopLevel == level.number) endBlock(run);
  resetSystemFields(run, level);
  level.current = 0;
  level.firstSearch = 1;
  level.active = false;
  if (level.sorting) s.statusText = "Running";
  level.sorting = false;
  s.loops.current = level.parent;
  s.loops.advance = false;
  if (jump) run.jumpTo(level.nextStatement + 1);
  closeLoopFormsWhenIdle(run);
}

void endLoopsInsideDo(ProcedureRun& run) {
  RunState& s = run.state();
  while (s.blocks.size() > 1)
    if (LoopLevel* level = s.loops.level(s.blocks.back().loopLevel))
      endLoop(run, *level, false);
    else
      return;
}

void closeLoopFormsWhenIdle(ProcedureRun& run) {
  RunState& s = run.state();
  if (!s.doStack.empty()) return;
  for (auto& level : s.loops.levels)
    if (level->active) return;
  if (!s.loops.levels.empty()) closeLoopForms(run);
}

void runNext(ProcedureRun& run) {
  RunState& s = run.state();
  LoopLevel* level = s.loops.currentLevel();
  if (!level) {
    run.next();
    return;
  }
  if (level->spec.is("NEW")) {
    run.deriveAfterChange({}, AfterDerivation::NewRecord, level->derived.get());
    return;
  }
  run.jumpTo(level->forStatement + 1);
  s.loops.advance = true;
}

void runExitFor(ProcedureRun& run) {
  LoopLevel* level = run.state().loops.currentLevel();
  if (!level) {
    run.next();
    return;
  }
  endLoop(run, *level, true);
}

void runSkipRecord(ProcedureRun& run) {
  RunState& s = run.state();
  LoopLevel* level = s.loops.currentLevel();
  if (!level) {
    run.next();
    return;
  }
  if (s.ifStack.size() > 1) s.ifStack.pop_back();
  run.jumpTo(level->forStatement + 1);
  s.loops.advance = !level->spec.is("NEW");
}

void runSkipGroup(ProcedureRun& run) {
  LoopLevel* level = run.state().loops.currentLevel();
  if (level) level->skipGroup = true;
  runSkipRecord(run);
}

void writeNewRecord(ProcedureRun& run) {
  RunState& s = run.state();
  LoopLevel* level = s.loops.currentLevel();
  if (!level) {
    run.next();
    return;
  }
  RunFields& fields = run.fields();
  Record record = blankRecord(level->form);
  for (int f = 1; f <= level->fieldCount; ++f)
    record.values[static_cast<size_t>(f) - 1] = fields.value(level->firstEntry + f - 1);
  // The counter the record takes is the loop's SEQUENCE, which the body may have set.
  std::optional<double> sequence = fields.number(level->systemField(kSequence));
  FileSystem& files = run.system().files;
  bool written =
      !level->picklist && !level->spec.isPrivate && sequence && *sequence != level->records->sequenceCounter();
  if (written) writeSequenceCounter(files, level->form.definitionFile(), *sequence);
  level->indexes->deferring = s.blocks.back().indexOff;
  if (written) level->filesSeen = -1;  // the counter was written around the records
  s.loops.catchUp(*level);
  level->records->appendRecord(record);
  s.loops.changedBy(*level);
  endLoop(run, *level, true);
}

}  // namespace kl
