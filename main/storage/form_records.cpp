#include "main/storage/form_records.h"

#include "main/storage/field_values.h"
#include "main/storage/fixed_text.h"
#include "main/storage/sequence_counter.h"
#include "platform/bytes.h"
#include "platform/run_time_error.h"

namespace kl {

namespace {

size_t lengthOf(const FieldDescriptor& field) { return field.length > 0 ? size_t(field.length) : 0; }
size_t offsetOf(const FieldDescriptor& field) { return field.offset > 0 ? size_t(field.offset) : 0; }

std::string storedValue(std::string_view record, const FieldDescriptor& field) {
  return fixedText(record, offsetOf(field), lengthOf(field));
}

// The values just read are the ones a rewrite compares with.
void keepAsOldValues(Record& record) {
  record.oldValues.resize(record.values.size());
  for (size_t i = 0; i < record.values.size(); ++i) overwriteText(record.oldValues[i], record.values[i]);
}

}  // namespace

Record blankRecord(const FormDefinition& form) {
  Record record;
  for (int i = 1; i <= form.fields.fieldCount(); ++i) record.values.push_back(blankValue(form.fields[i]));
  record.oldValues = record.values;
  return record;
}

FormRecords::FormRecords(FileSystem& files, FormDefinition& form, IndexMaintenance& indexes)
    : files_(files), form_(form), indexes_(indexes) {}

// One call's lock; nothing more when a call of this object holds it already. After a
// write this object knows the files as it left them, so the generation its own write moved
// on to is its own.
class FormRecords::Access {
 public:
  Access(FormRecords& records, FormAccessKind kind) : records_(records), kind_(kind) {
    FormLocks::Form* form = records.lockedForm();
    if (!form) return;
    if (records.accessDepth_ > 0 && (kind == FormAccessKind::Read || records.writing_)) {
      records.catchUp(false);  // a write of this program's other readers meanwhile
      return;
    }
    lock_.emplace(*records.indexes_.formLocks(), form, kind);
    ++records.accessDepth_;
    if (kind == FormAccessKind::Write) records.writing_ = true;
    records.catchUp(lock_->changedElsewhere());
  }
  ~Access() {
    if (!lock_) return;
    bool wrote = kind_ == FormAccessKind::Write;
    lock_.reset();
    --records_.accessDepth_;
    if (wrote) {
      records_.writing_ = false;
      records_.generation_ = FormLocks::generation(records_.lockedForm());
    }
  }
  Access(const Access&) = delete;
  Access& operator=(const Access&) = delete;

 private:
  FormRecords& records_;
  FormAccessKind kind_;
  std::optional<FormAccess> lock_;
};

FormRecords::Reading::Reading(FormRecords& records) : records_(records) {
  if (FormLocks::Form* form = records.lockedForm()) {
    lock_ = std::make_unique<FormAccess>(*records.indexes_.formLocks(), form, FormAccessKind::Read);
    ++records.accessDepth_;
    records.catchUp(lock_->changedElsewhere());
  }
}

FormRecords::Reading::~Reading() {
  if (lock_) --records_.accessDepth_;
}

FormLocks::Form* FormRecords::lockedForm() {
  FormLocks* locks = indexes_.formLocks();
  if (!locks) return nullptr;
  if (!lockForm_) lockForm_ = locks->form(form_.directory + form_.base);
  return lockForm_;
}

void FormRecords::catchUp(bool changedElsewhere) {
  uint64_t now = FormLocks::generation(lockedForm());
  if (changedElsewhere || generation_ != now) refresh();
  generation_ = now;
}

FormRecords::~FormRecords() = default;

void FormRecords::refresh() {
  dataSize_.reset();
  counter_.reset();
  definition_.reset();
  image_.reset();
  imageLookedFor_ = false;
}

void FormRecords::close() {
  refresh();
  data_.reset();
}

File* FormRecords::dataFile(bool forWriting) {
  if (data_ && dataName_ == form_.dataFile && (dataWritable_ || !forWriting)) return data_.get();
  data_.reset();
  if (dataName_ != form_.dataFile) dataSize_.reset();
  dataName_ = form_.dataFile;
  dataWritable_ = forWriting;
  if (!forWriting && !files_.exists(dataName_)) return nullptr;
  data_ = files_.open(dataName_, forWriting ? OpenMode::ReadWrite : OpenMode::Read);
  return data_.get();
}

// The one place the data file's size is asked of the disk.
uint64_t FormRecords::dataSize() {
  if (!dataSize_ || dataName_ != form_.dataFile) {
    File* file = dataFile(false);
    dataSize_ = file ? file->size() : 0;
  }
  return *dataSize_;
}

int32_t FormRecords::recordCount() {
  if (form_.recordLength <= 0) return 0;
  Access lock(*this, FormAccessKind::Read);
  return countRecords();
}

// Within a call that holds the lock.
int32_t FormRecords::countRecords() {
  if (form_.recordLength <= 0) return 0;
  return static_cast<int32_t>(dataSize() / uint64_t(form_.recordLength));
}

uint64_t FormRecords::recordPosition(int32_t n) const {
  if (n < 1 || form_.recordLength <= 0) return 0;
  return uint64_t(n - 1) * uint64_t(form_.recordLength);
}

char FormRecords::readRecord(int32_t n, Record& record) {
  Access lock(*this, FormAccessKind::Read);
  if (n < 1 || n > countRecords()) return 0;
  // The record's memory serves again: a scan reads record after record without allocating.
  readBuffer_.resize(size_t(form_.recordLength));
  size_t got = dataFile(false)->readInto(recordPosition(n), readBuffer_.data(), readBuffer_.size());
  std::string_view bytes(readBuffer_.data(), got);
  record.number = n;
  record.status = bytes.empty() ? ' ' : bytes[0];
  record.values.resize(size_t(form_.fields.fieldCount()));
  for (int i = 1; i <= form_.fields.fieldCount(); ++i) {
    const FieldDescriptor& field = form_.fields[i];
    assignFixedText(record.values[size_t(i - 1)], bytes, offsetOf(field), lengthOf(field));
  }
  keepAsOldValues(record);
  return record.status;
}

// base: the bytes to keep where no field lies (the old record, or nothing).
std::string FormRecords::recordBytes(char status, const Record& record, std::string base) const {
  const size_t length = size_t(form_.recordLength);
  base.resize(length, ' ');
  base[0] = status;
  if (length > 2) base.replace(1, 2, std::string(2, '\0'));
  for (int i = 1; i <= form_.fields.fieldCount(); ++i) {
    const FieldDescriptor& field = form_.fields[i];
    size_t at = offsetOf(field);
    if (at >= length) continue;
    size_t width = std::min(lengthOf(field), length - at);
    std::string_view value;
    if (i <= int(record.values.size())) value = record.values[size_t(i - 1)];
    value = value.substr(0, width);
    std::copy(value.begin(), value.end(), base.begin() + long(at));
    std::fill(base.begin() + long(at + value.size()), base.begin() + long(at + width), ' ');
  }
  return base;
}

std::string FormRecords::indexFileOf(const FieldDescriptor& field) const { return form_.directory + field.indexFile; }

std::string FormRecords::keyOf(const std::string& value, int32_t n) const { return value + longBytes(n); }

// What one record write has done to the data file and the indexes, so that a failure
// part way can take it back.
class FormRecords::KeyChanges {
 public:
  KeyChanges(FormRecords& owner, int32_t n) : owner_(owner), n_(n) {}

  void remove(const FieldDescriptor& field, const std::string& value) {
    owner_.indexes_.deleteKey(owner_.indexFileOf(field), field.length, value, n_, field.keyClass);
    done_.push_back({&field, value, false});
  }
  void add(const FieldDescriptor& field, const std::string& value, bool appended) {
    std::string key = owner_.keyOf(value, n_);
    if (appended)
      owner_.indexes_.insertAppendedKey(owner_.indexFileOf(field), field.length, key, field.keyClass);
    else
      owner_.indexes_.insertKey(owner_.indexFileOf(field), field.length, key, field.keyClass);
    done_.push_back({&field, value, true});
  }
  // The record is in the file; undoing writes before back over it.
  void recordWritten(std::string before) { recordBefore_ = std::move(before); }

  void undo() {
    owner_.refresh();  // what a failed write left is read afresh
    try {
      for (auto it = done_.rbegin(); it != done_.rend(); ++it) {
        if (!it->added) continue;
        owner_.indexes_.deleteKey(owner_.indexFileOf(*it->field), it->field->length, it->value, n_,
                                  it->field->keyClass);
      }
      if (recordBefore_) owner_.dataFile(true)->writeAt(owner_.recordPosition(n_), *recordBefore_);
      for (auto it = done_.rbegin(); it != done_.rend(); ++it) {
        if (it->added) continue;
        owner_.indexes_.insertKey(owner_.indexFileOf(*it->field), it->field->length, owner_.keyOf(it->value, n_),
                                  it->field->keyClass);
      }
    } catch (const RunTimeError&) {
      // The disk refuses even writes in place: what is left is mended by a pack.
    }
  }

 private:
  struct Change {
    const FieldDescriptor* field;
    std::string value;
    bool added;
  };
  FormRecords& owner_;
  int32_t n_;
  std::vector<Change> done_;
  std::optional<std::string> recordBefore_;
};

// The order of every write keeps the index from naming a record for a value it does not
// hold: old keys go before the record changes, new keys come after it. A process that
// dies in between leaves a live record without some of its keys, which the next delete
// or rewrite of it reports ("Please Repack") and a pack mends. When a write fails (a full
// disk), what was done is undone before the failure goes on to the caller, with writes in
// place that need no new room.
bool FormRecords::rewriteRecord(int32_t n, Record& record) {
  Access lock(*this, FormAccessKind::Write);
  if (n < 1 || n > countRecords()) return false;
  File* file = dataFile(true);
  uint64_t position = recordPosition(n);
  std::string old = file->readAt(position, size_t(form_.recordLength));
  bool wasLive = old.empty() || old[0] != kDeletedRecord;
  std::string bytes = recordBytes(kLiveRecord, record, old);

  // The old keys are what the file held, which is what the index was given.
  std::vector<int> changed;
  for (int i = 1; i <= form_.fields.fieldCount(); ++i) {
    const FieldDescriptor& field = form_.fields[i];
    if (field.isIndexed() && (!wasLive || storedValue(bytes, field) != storedValue(old, field))) changed.push_back(i);
  }
  KeyChanges keys(*this, n);
  try {
    if (wasLive)
      for (int i : changed) keys.remove(form_.fields[i], storedValue(old, form_.fields[i]));
    file->writeAt(position, bytes);
    keys.recordWritten(old);
    for (int i : changed) keys.add(form_.fields[i], storedValue(bytes, form_.fields[i]), false);
  } catch (const RunTimeError&) {
    keys.undo();
    throw;
  }
  record.number = n;
  record.status = kLiveRecord;
  record.oldValues = record.values;
  return true;
}

// The one place the counter is read from the disk: once, when the files are opened.
double FormRecords::sequenceCounter() {
  if (!counter_) {
    if (files_.exists(form_.definitionFile()))
      definition_ = std::make_unique<CounterFile>(files_.open(form_.definitionFile(), OpenMode::ReadWrite));
    counter_ = definition_ ? definition_->read() : form_.sequenceCounter;
  }
  return *counter_;
}

void FormRecords::advanceSequenceCounter(double next) {
  if (definition_) definition_->write(next);
  // Looked for once while the files are open: a missing image costs a directory search
  // (names are matched without regard to case), far too much for every append of a batch.
  if (!imageLookedFor_) {
    imageLookedFor_ = true;
    if (files_.fileSize(form_.preparedImageFile()).value_or(0) > 7)
      image_ = std::make_unique<CounterFile>(files_.open(form_.preparedImageFile(), OpenMode::ReadWrite));
  }
  if (image_) image_->write(next);
  counter_ = next;
  form_.sequenceCounter = next;
}

AppendedRecord FormRecords::appendRecord(Record& record) {
  AppendedRecord appended;
  if (form_.recordLength <= 0) return appended;
  Access lock(*this, FormAccessKind::Write);
  appended.number = countRecords() + 1;
  KeyChanges keys(*this, appended.number);
  try {
    appended.sequence = sequenceCounter();
    // The counter moves on before the record is written: an interruption between the two
    // then leaves a gap in the numbers, never a number given twice.
    if (sequenceUpdates_) advanceSequenceCounter(appended.sequence + 1);
    std::string bytes = recordBytes(kLiveRecord, record, "");
    uint64_t position = recordPosition(appended.number);
    dataFile(true)->writeAt(position, bytes);
    dataSize_ = std::max(dataSize(), position + bytes.size());
    // Undone, the new record stays in the file as a deleted one.
    keys.recordWritten(std::string(1, kDeletedRecord));
    for (int i = 1; i <= form_.fields.fieldCount(); ++i) {
      const FieldDescriptor& field = form_.fields[i];
      if (field.isIndexed()) keys.add(field, storedValue(bytes, field), true);
    }
  } catch (const RunTimeError&) {
    keys.undo();
    throw;
  }
  form_.recordCount = appended.number;
  record.number = appended.number;
  record.status = kLiveRecord;
  record.oldValues = record.values;
  return appended;
}

bool FormRecords::deleteRecord(int32_t n) {
  Access lock(*this, FormAccessKind::Write);
  if (n < 1 || n > countRecords()) return false;
  File* file = dataFile(true);
  uint64_t position = recordPosition(n);
  std::string old = file->readAt(position, size_t(form_.recordLength));
  // Deleting again would delete keys the index no longer holds.
  if (!old.empty() && old[0] == kDeletedRecord) return false;
  KeyChanges keys(*this, n);
  try {
    for (int i = 1; i <= form_.fields.fieldCount(); ++i) {
      const FieldDescriptor& field = form_.fields[i];
      if (field.isIndexed()) keys.remove(field, storedValue(old, field));
    }
    file->writeAt(position, std::string(1, kDeletedRecord));
  } catch (const RunTimeError&) {
    keys.undo();
    throw;
  }
  return true;
}

}  // namespace kl
