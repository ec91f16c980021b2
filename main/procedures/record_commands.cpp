/*
 * Works on the record that the current loop holds in the run's fields. UPDATE RECORD and DELETE
 * RECORD go through currentRecord, which checks the position and gathers the values. COPY ALL FROM
 * itself changes only the run's fields, and a later UPDATE RECORD writes them. RESET SEQUENCE
 * stores the record's sequence number as the form's counter.
 */
#include "main/procedures/record_commands.h"

#include "main/formula/number_text.h"
#include "main/procedures/interpreter.h"
#include "main/storage/decimal_digits.h"
#include "main/storage/field_values.h"
#include "main/storage/sequence_counter.h"
#include "platform/bytes.h"

namespace kl {

namespace {

constexpr size_t kCopyKeywordLength = 13;  // "COPY ALL FROM"

// The current loop's record as it stands in the run's fields, for a write; nothing
// outside a loop or before its first record.
LoopLevel* currentRecord(ProcedureRun& run, Record& record) {
  LoopLevel* level = run.state().loops.currentLevel();
  if (!level || level->current < 1 || level->current > level->slots) return nullptr;
  record = blankRecord(level->form);
  for (int f = 1; f <= level->fieldCount; ++f)
    record.values[static_cast<size_t>(f) - 1] = run.fields().value(level->firstEntry + f - 1);
  // The block's index setting is handed over here, before the caller rewrites or deletes, so that
  // it applies to that change.
  level->indexes->deferring = run.state().blocks.back().indexOff;
  return level;
}

// The entry named source + "." + the part of the name after its ".", looked for before
// the level's own entries, then after them.
int copySource(const RunFields& fields, const LoopLevel& level, const std::string& source, const std::string& name) {
  // Source "Client" and name "ORDER.City" give "CLIENT.CITY". A name without a "." is used whole,
  // since npos + 1 is 0.
  std::string wanted = upperCase(source + "." + name.substr(name.find('.') + 1));
  // The level's own entries are left out of both loops, so a field is never found as its own
  // source.
  for (int f = 1; f < level.firstEntry; ++f)
    if (upperCase(fields[f].name) == wanted) return f;
  for (int f = level.lastEntry() + 1; f <= fields.size(); ++f)
    if (upperCase(fields[f].name) == wanted) return f;
  return 0;
}

void copyValue(RunFields& fields, int target, int source) {
  const FieldDescriptor& to = fields[target];
  if (fields[source].isNumber() == to.isNumber()) {
    // A number is copied byte for byte, so a blank one stays blank.
    fields.value(target) = to.isNumber() ? fields.value(source) : textValue(fields.value(source), to);
  } else if (to.isNumber()) {
    fields.setNumber(target, numericValue(fields.value(source)));
  } else {
    std::optional<double> number = fields.number(source);
    // A blank number becomes an empty text, which setText pads with blanks when the entry has a
    // length.
    fields.setText(target, number ? plainNumberText(*number) : "");
  }
}

}  // namespace

void runUpdateRecord(ProcedureRun& run) {
  Record record;
  if (LoopLevel* level = currentRecord(run, record)) level->records->rewriteRecord(level->current, record);
  run.next();
}

void runDeleteRecord(ProcedureRun& run) {
  Record record;
  if (LoopLevel* level = currentRecord(run, record)) level->records->deleteRecord(level->current);
  run.next();
}

// The pairs are found on the first execution and kept for the statement.
void runCopyAllFrom(ProcedureRun& run) {
  RunState& s = run.state();
  LoopLevel* level = s.loops.currentLevel();
  if (!level) {
    run.next();
    return;
  }
  auto known = s.copyPairs.find(run.current());
  if (known == s.copyPairs.end()) {
    std::string source = trim(run.statement().substr(kCopyKeywordLength));
    std::vector<std::pair<int, int>> pairs;
    for (int f = level->firstEntry; f < level->firstEntry + level->fieldCount; ++f)
      if (int from = copySource(s.fields, *level, source, s.fields[f].name)) pairs.push_back({f, from});
    // An empty list is kept too, so a source without matches is searched only once. The pairs are
    // entry numbers and hold only while the entries keep their places in the table.
    known = s.copyPairs.emplace(run.current(), std::move(pairs)).first;
  }
  for (auto [target, source] : known->second) copyValue(s.fields, target, source);
  // The step to the next statement is passed along as NextStatement, so there is no run.next()
  // here.
  run.deriveAfterChange({}, AfterDerivation::NextStatement, level->derived.get());
}

void runResetSequence(ProcedureRun& run) {
  LoopLevel* level = run.state().loops.currentLevel();
  std::optional<double> sequence = level ? run.fields().number(level->systemField(kSequence)) : std::nullopt;
  if (sequence && !level->picklist) {
    FileSystem& files = run.system().files;
    writeSequenceCounter(files, level->form.definitionFile(), *sequence);
    writeSequenceCounter(files, level->form.preparedImageFile(), *sequence);
    level->records->refresh();
    run.state().loops.changedBy(*level);
  }
  run.next();
}

}  // namespace kl
