/*
 * Builds and removes the subindexes, index files numbered 1 to 9 that a run fills record by record
 * inside a FOR loop. The first SUBINDEX in a loop level settles number, field and file, and each
 * execution then inserts one key. The run's subindex table remembers which field holds each
 * number, and useSubindex reads it to set up a loop that walks the file. Clearing a number empties
 * its table entry and removes its file, which frees it for another field.
 */
#include "main/procedures/subindex.h"

#include "main/console/system_state.h"
#include "main/procedures/interpreter.h"
#include "main/storage/field_values.h"
#include "main/storage/form_storage.h"
#include "platform/bytes.h"

namespace kl {

namespace {

constexpr int kStatusFrom = 60;
constexpr int kStatusColumn = 73;
constexpr std::string_view kSortingText = "Sorting";

// The first execution of the statement in this level: which subindex it fills, on which
// field; nothing when the run has been stopped.
const SubindexFill* settle(ProcedureRun& run, LoopLevel& level) {
  RunState& s = run.state();
  std::string text = trimRight(run.statement());
  // The number is read before the AS part is cut off: SUBINDEX CITY AS 3 gives 3 and leaves CITY
  // as the name, while SUBINDEX CITY ends in no digit and gives 1.
  int number = subindexNumber(text.empty() ? ' ' : text.back());
  std::string upper = upperCase(text);
  if (size_t as = upper.find(" AS "); as != std::string::npos) text = text.substr(0, as);
  std::string name = level.prefix + "." + upperCase(trim(text.substr(8)));
  int field = run.fields().find(name);
  // The field must belong to this level's own form, because the key is stored together with this
  // level's current record.
  if (field < level.firstEntry || field >= level.firstEntry + level.fieldCount) {
    run.fail("Unknown Field Name");
    return nullptr;
  }
  SubindexKey& key = s.subindexes[static_cast<size_t>(number)];
  // A number stays with its field until it is cleared; a second statement may fill it too, but
  // only from the same field.
  if (!key.fieldName.empty() && upperCase(key.fieldName) != upperCase(name)) {
    run.fail("Subindex Assigned to \"" + key.fieldName + "\" !");
    return nullptr;
  }
  const FieldDescriptor& d = run.fields()[field];
  key = {name, d.isNumber() ? static_cast<int>(kNumberLength) : d.length, d.isNumber() ? 'N' : 'T'};
  // Kept in the level under the statement's number, so later executions skip all these checks.
  return &(level.subindexFills[run.current()] =
               SubindexFill{number, field, subindexFileName(run.system().terminalId, number)});
}

// The nine subindex files of a terminal are one form's indexes and share its lock file,
// which goes with the last of them.
void removeLockFileWithTheLast(ProcedureRun& run) {
  const std::string& terminal = run.system().terminalId;
  // One file still present is enough to keep the lock file.
  for (int n = 1; n <= kSubindexCount; ++n)
    if (run.system().files.exists(subindexFileName(terminal, n))) return;
  run.storage().locks.removeLockFile(formPathOfFile(subindexFileName(terminal, 1)));
}

}  // namespace

std::string subindexFileName(std::string_view terminalId, int number) {
  std::string name = "SUBINDEX";
  // The id overwrites the name from its second character and is cut to seven, so the name keeps
  // eight characters: id T04 and number 3 give ST04NDEX.3.
  std::string id(terminalId.substr(0, name.size() - 1));
  name.replace(1, id.size(), id);
  return name + "." + std::to_string(number);
}

int subindexNumber(char last) { return last >= '1' && last <= '9' ? last - '0' : 1; }

void runSubindex(ProcedureRun& run) {
  RunState& s = run.state();
  LoopLevel* level = s.loops.currentLevel();
  if (!level) {
    run.fail("Unknown Field Name");
    return;
  }
  auto found = level->subindexFills.find(run.current());
  const SubindexFill* fill = found != level->subindexFills.end() ? &found->second : settle(run, *level);
  if (!fill) return;
  // The Sorting text is written once for each level, not for each record.
  if (!level->sorting) {
    level->sorting = true;
    s.statusText = kSortingText;
    Console& console = run.system().console;
    console.writeAt(2, kStatusFrom, std::string(kColumns - kStatusFrom + 1, ' '), run.system().colours.statusLine);
    console.writeAt(2, kStatusColumn, s.statusText, run.system().colours.statusLine);
  }
  const SubindexKey& key = s.subindexes[static_cast<size_t>(fill->number)];
  // The value is padded or cut to exactly the key's width, so the bytes of level->current start at
  // the same place in each key and keep equal values of different records apart.
  std::string keyBytes = padText(run.fields().value(fill->field), static_cast<size_t>(key.width))
                             .substr(0, static_cast<size_t>(key.width)) +
                         longBytes(level->current);
  run.storage().indexes.insertKey(fill->file, key.width, keyBytes, key.kind);
  run.next();
}

void clearSubindex(ProcedureRun& run, std::string_view number) {
  std::string text = trim(number);
  // Only the last character counts; an empty text means subindex 1.
  int n = subindexNumber(text.empty() ? ' ' : text.back());
  run.state().subindexes[static_cast<size_t>(n)] = SubindexKey{};
  // The file has to go before the lock file is looked at, or it would itself count as one still
  // present.
  run.storage().indexes.removeIndexFile(subindexFileName(run.system().terminalId, n));
  removeLockFileWithTheLast(run);
}

void removeSubindexFiles(ProcedureRun& run) {
  // Only files are removed here; the run's table keeps its entries.
  for (int n = 1; n <= kSubindexCount; ++n)
    run.storage().indexes.removeIndexFile(subindexFileName(run.system().terminalId, n));
  removeLockFileWithTheLast(run);
}

void useSubindex(ProcedureRun& run, LoopLevel& level) {
  const SubindexKey& key = run.state().subindexes[static_cast<size_t>(level.spec.subindex)];
  level.indexFile = subindexFileName(run.system().terminalId, level.spec.subindex);
  level.keyClass = key.kind;
  // A number no field has been assigned to gets the key length 1.
  level.keyLength = key.fieldName.empty() ? 1 : key.width;
  // Without an order of its own the loop walks the subindex in its order.
  if (level.spec.mode == "ALL") level.spec.mode = "ORD";
}

void settleSubindexesAgain(ProcedureRun& run) {
  // A fill holds the entry number of its field, so dropping the fills makes the next SUBINDEX in
  // each open level look its field up again. The table keeps its entries, so a number still
  // refuses a different field.
  for (auto& level : run.state().loops.levels) level->subindexFills.clear();
}

}  // namespace kl
