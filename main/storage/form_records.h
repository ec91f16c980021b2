#pragma once
// Records of a form's data file <base>.DAT: record n is the L bytes from (n - 1) x L, a
// status byte ('L' live, 'D' deleted), a lock word that is always 0, then the field values
// at their offsets. Every write keeps the field indexes in step.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "main/storage/form_definition.h"
#include "main/storage/form_locks.h"
#include "main/storage/record_indexing.h"
#include "main/storage/sequence_counter.h"
#include "platform/file_system.h"

namespace kl {

constexpr char kLiveRecord = 'L';
constexpr char kDeletedRecord = 'D';

// A record in memory: the stored value of each field 1..n, each exactly its length.
struct Record {
  int32_t number = 0;  // 0: a new record, not yet in the file
  char status = kLiveRecord;
  std::vector<std::string> values;     // field i at values[i - 1]
  std::vector<std::string> oldValues;  // as last read from or written to the file
};

// A new record: every value blank.
Record blankRecord(const FormDefinition& form);

struct AppendedRecord {
  int32_t number = 0;
  double sequence = 0;  // the record's SEQUENCE value
};

// The data file of an open form. It keeps the files it needs open between calls, so a
// loop over many records opens them once; close() (or the destructor) closes them.
//
// While its files are open it also knows their sizes and the sequence counter, kept up to
// date by its own writes, so that a record costs no size check: only this object may
// change the form's data and definition files meanwhile. Whoever else may have written
// them since its last call (another terminal, once its lock is granted; a second
// FormRecords of the same form) makes it read them again with refresh().
//
// Every call takes the form's lock (form_locks.h) for its own span: a read shares it with
// other readers, a write has the form to itself until the record and its keys are all
// written. When the lock shows that another program changed the form since, what this
// object knew of the files is forgotten first. A call refused the lock raises FormBusy
// having changed nothing.
class FormRecords {
 public:
  // Holds the form's read lock across many calls (a scan of the whole file), so that they
  // cost one lock between them. It must not be held while waiting for the user.
  class Reading {
   public:
    explicit Reading(FormRecords& records);
    ~Reading();
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;

   private:
    FormRecords& records_;
    std::unique_ptr<FormAccess> lock_;
  };

  FormRecords(FileSystem& files, FormDefinition& form, IndexMaintenance& indexes);
  ~FormRecords();
  FormRecords(const FormRecords&) = delete;
  FormRecords& operator=(const FormRecords&) = delete;

  // Whole records in the file; a partial record at the end is not counted.
  int32_t recordCount();
  uint64_t recordPosition(int32_t n) const;

  // The status byte of record n and its values (read whatever the status, since deleted
  // records can be viewed); 0 when n is not a record of the file. The values also
  // become the old values.
  char readRecord(int32_t n, Record& record);

  // Writes record as live record n, which must exist. For each indexed field whose value
  // differs from the one in the file, or every indexed field when the record was
  // deleted, the old key is deleted (when the record was live) and the new key inserted.
  bool rewriteRecord(int32_t n, Record& record);

  // Writes record as record count + 1 (over a partial record at the end, if any), gives
  // it the form's sequence counter as its SEQUENCE value and inserts its keys. The
  // counter, increased by 1, goes back to the definition and to the prepared image.
  AppendedRecord appendRecord(Record& record);

  // Marks live record n deleted and deletes its keys; false when there is no such live
  // record. Its bytes stay until the form is packed.
  bool deleteRecord(int32_t n);

  // Private entries leave the sequence counter as it is.
  void setSequenceUpdates(bool on) { sequenceUpdates_ = on; }
  // The counter in the definition file (read once while the files are open); the form's
  // own value when the definition is missing.
  double sequenceCounter();
  // Forgets the sizes and the counter: the next call reads them from the files.
  void refresh();
  void close();

 private:
  class KeyChanges;
  class Access;
  FormLocks::Form* lockedForm();
  int32_t countRecords();
  // Forgets what the files may no longer be, when the lock says so.
  void catchUp(bool changedElsewhere);
  File* dataFile(bool forWriting);
  uint64_t dataSize();
  std::string recordBytes(char status, const Record& record, std::string base) const;
  void advanceSequenceCounter(double next);
  std::string indexFileOf(const FieldDescriptor& field) const;
  std::string keyOf(const std::string& value, int32_t n) const;

  FileSystem& files_;
  FormDefinition& form_;
  IndexMaintenance& indexes_;
  std::unique_ptr<File> data_;
  std::string dataName_;
  std::string readBuffer_;  // the bytes of the record readRecord reads
  bool dataWritable_ = false;
  std::optional<uint64_t> dataSize_;  // of dataName_, as this object left it
  // The counter as this object left it, and the files that hold it.
  std::optional<double> counter_;
  std::unique_ptr<CounterFile> definition_;
  std::unique_ptr<CounterFile> image_;
  bool imageLookedFor_ = false;
  bool sequenceUpdates_ = true;
  std::optional<uint64_t> generation_;  // of the form's locks, when this object last looked
  FormLocks::Form* lockForm_ = nullptr;
  int accessDepth_ = 0;  // calls (and Reading holds) of this object within its lock
  bool writing_ = false;
};

}  // namespace kl
