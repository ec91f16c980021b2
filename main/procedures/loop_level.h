#pragma once
// The FOR level table: one level per FOR statement being executed, with the form it
// opened, where its fields stand in the run's table, how it selects and where its
// traversal of the index stands.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "main/procedures/deferred_indexes.h"
#include "main/procedures/for_clause.h"
#include "main/procedures/run_form.h"
#include "main/procedures/subindex.h"
#include "main/storage/form_definition.h"
#include "main/storage/form_records.h"
#include "main/storage/index_cursor.h"
#include "main/storage/index_store.h"

namespace kl {

// The four system fields after a level's fields, in this order.
enum LoopSystemField : int { kTotalCopies = 0, kTotalRecords = 1, kSequence = 2, kRecordNumber = 3 };
constexpr int kLoopSystemFields = 4;

struct LoopLevel {
  int number = 0;
  int forStatement = 0;   // the FOR that owns the level
  int nextStatement = 0;  // its NEXT; past the end when it has none
  int parent = 0;
  ForClause spec;
  std::string prefix;
  bool picklist = false;
  bool writing = false;  // UPDATE RECORD or DELETE RECORD(S) in the loop's own body
  bool active = false;   // between the FOR and the end of its loop

  FormDefinition form;
  std::unique_ptr<LoopIndexes> indexes;
  std::unique_ptr<FormRecords> records;
  std::unique_ptr<RunForm> derived;  // when the form has derived fields
  int firstEntry = 0;                // the run entry of field 1
  int fieldCount = 0;

  int keyField = 0;       // the criterion's field, once found
  std::string indexFile;  // the traversal's index (a private copy with NO LOCK); empty for none
  char keyClass = 'T';
  int keyLength = 0;
  std::string valueFormula;  // translated
  std::string selection;     // as the key stores it
  int firstSearch = 1;       // 1 before the first record is fetched, 2 afterwards
  bool skipGroup = false;    // SKIP GROUP: the next advance leaves the current key
  IndexCursor cursor;        // where the traversal stands between two advances
  int32_t slots = 0;         // records in the data file when the loop began
  int32_t current = 0;       // the current record number; 0 before the first
  Record record;             // the traversal reads each record into this memory again
  int lockMode = -1;
  int filesSeen = -1;                         // RecordLoops::fileChanges when its records last read the files' sizes
  std::map<int, SubindexFill> subindexFills;  // by SUBINDEX statement of the body
  bool sorting = false;                       // a SUBINDEX has run since the loop began

  int systemField(LoopSystemField f) const { return firstEntry + fieldCount + f; }
  // The form's directory prefix and base name, as its locks name it (the form of a level
  // stays as it was loaded).
  const std::string& formPath() {
    if (path_.empty()) path_ = form.directory + form.base;
    return path_;
  }
  int lastEntry() const { return systemField(kRecordNumber); }

 private:
  std::string path_;
};

struct RecordLoops {
  std::vector<std::unique_ptr<LoopLevel>> levels;  // level n at [n - 1]
  int current = 0;                                 // 0: no record loop
  bool advance = false;                            // the current loop fetches its next record before the next statement
  int fieldsBefore = 0;                            // the run table's size before the first loop form's fields
  // Counts the run's changes to the sizes and counters of form files (an appended record,
  // RESET SEQUENCE, an external command): a level whose count differs reads them afresh.
  int fileChanges = 0;
  DeferredIndexes deferred;
  std::unique_ptr<IndexBatch> batch;  // the index files stay open while loop forms are open

  // The level's records read the sizes and the counter from the files again when the run
  // may have changed them since it last did.
  void catchUp(LoopLevel& l) {
    if (l.filesSeen == fileChanges) return;
    l.records->refresh();
    l.filesSeen = fileChanges;
  }
  // The level has changed its form's files itself: the others must read them again.
  void changedBy(LoopLevel& l) { l.filesSeen = ++fileChanges; }

  LoopLevel* level(int n) {
    return n >= 1 && n <= static_cast<int>(levels.size()) ? levels[size_t(n) - 1].get() : nullptr;
  }
  LoopLevel* currentLevel() { return level(current); }
};

}  // namespace kl
