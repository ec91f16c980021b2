#pragma once
// Saving and deleting the record on the entry screen: the save-time derivation, the unique
// and mandatory checks, and the writes through the form's records, which keep the indexes
// in step. A write that fails leaves the record on the screen as the user typed it.
#include <cstdint>
#include <string>

#include "main/storage/form_records.h"

namespace kl {

class FieldLoop;
struct FormStorage;
struct SystemState;

struct ShownRecord {
  int32_t number = 0;  // 0: a new record
  char status = kLiveRecord;
};

enum class SaveOutcome {
  Saved,
  Refused,  // a check failed: nothing was written, the cursor is on the field
  Failed,   // the files refused the write: a box said why, nothing is lost on screen
};

class RecordSaver {
 public:
  RecordSaver(SystemState& state, FormStorage& storage, FieldLoop& loop, FormRecords& records)
      : state_(state), storage_(storage), loop_(loop), records_(records) {}

  // F2, or F8 (asNew) for the displayed values as a new record.
  SaveOutcome save(ShownRecord& record, bool asNew);
  // Deletes the live record; false when the write failed (a box said why).
  bool remove(const ShownRecord& record);

  // The field whose value another record already holds; 0 when none.
  int uniqueClash(const ShownRecord& record);
  // The first mandatory field left empty; 0 when none.
  int missingMandatory();

 private:
  bool mandatory(int field);
  void reportFailure(const std::string& what, const std::string& detail);
  void reportBusy();

  SystemState& state_;
  FormStorage& storage_;
  FieldLoop& loop_;
  FormRecords& records_;
};

}  // namespace kl
