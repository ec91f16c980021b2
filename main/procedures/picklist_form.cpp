/*
 * Keeps a terminal's picklist as a data file of items with one-character marks and an index on the
 * mark. The form is defined in memory, and reading, marking and compacting all work from that
 * definition. A caller tests exists(), reads items(), hands those entries back to setMark() and
 * finishes with compact(), since the mark index lags behind the records until then.
 */
#include "main/procedures/picklist_form.h"

#include "main/storage/form_files.h"
#include "main/storage/form_storage.h"
#include "platform/bytes.h"

namespace kl {

namespace {

constexpr int kItemLength = 80;
// 3 leading bytes + 80 of item + 1 of mark, so Item starts at offset 3 and Mark at 83, the last
// byte.
constexpr int kRecordLength = 84;
// Field 2 in the form's field table, but values[1] in a record.
constexpr int kMarkField = 2;

}  // namespace

std::string picklistBase(std::string_view terminalId) { return "PICK" + std::string(terminalId); }

FormDefinition picklistForm(std::string_view terminalId) {
  FormDefinition form;
  form.base = picklistBase(terminalId);
  form.dataFile = dataFileName("", form.base);
  form.recordLength = kRecordLength;
  form.title = "PICKLIST";
  int32_t offset = 3;
  for (int f = 1; f <= 2; ++f) {
    FieldDescriptor field;
    field.name = f == 1 ? "Item" : "Mark";
    field.typeName = "TEXT";
    field.keyClass = 'T';
    field.length = static_cast<int16_t>(f == 1 ? kItemLength : 1);
    field.displayWidth = field.length;
    field.offset = offset;
    offset += field.length;
    if (f == kMarkField) {
      field.indexed = 'Y';
      field.indexFile = indexFileName(form.base, kMarkField);
    }
    form.fields.addField(std::move(field));
  }
  form.fields.addRecordSystemEntries();
  return form;
}

// The screen changes marks one by one and the index is built afresh when it ends.
class PicklistFile::NoIndexes : public IndexMaintenance {
 public:
  void insertKey(std::string_view, int, std::string_view, char) override {}
  void insertAppendedKey(std::string_view, int, std::string_view, char) override {}
  void deleteKey(std::string_view, int, std::string_view, int32_t, char) override {}
};

// records_ is built from form_ and *noIndexes_, so it must stay declared after both.
PicklistFile::PicklistFile(FormStorage& storage, std::string_view terminalId)
    : storage_(storage),
      terminalId_(terminalId),
      form_(picklistForm(terminalId)),
      noIndexes_(std::make_unique<NoIndexes>()),
      records_(std::make_unique<FormRecords>(storage.files, form_, *noIndexes_)) {}

// Defined here because unique_ptr needs the complete NoIndexes type to delete it.
PicklistFile::~PicklistFile() = default;

bool PicklistFile::exists() const {
  return storage_.files.exists(form_.dataFile) && storage_.files.exists(form_.fields[kMarkField].indexFile);
}

std::vector<PicklistItem> PicklistFile::items() {
  std::vector<PicklistItem> items;
  Record record;
  int32_t count = records_->recordCount();
  for (int32_t n = 1; n <= count; ++n) {
    // Skipped records leave gaps: with record 2 deleted, the items keep numbers 1 and 3, by which
    // setMark() finds them.
    if (records_->readRecord(n, record) != kLiveRecord || record.values.size() < 2) continue;
    items.push_back({n, trimRight(record.values[0]), record.values[1] == std::string(1, kPicklistMark)});
  }
  return items;
}

void PicklistFile::setMark(PicklistItem& item, bool marked) {
  Record record;
  // When the record is no longer live, item.marked stays as it was too.
  if (records_->readRecord(item.record, record) != kLiveRecord || record.values.size() < 2) return;
  record.values[1] = marked ? std::string(1, kPicklistMark) : " ";
  records_->rewriteRecord(item.record, record);
  item.marked = marked;
}

// Dropping deleted records renumbers the rest: with 2 deleted, old record 3 becomes 2, so items
// read earlier must be read again.
void PicklistFile::compact(const std::function<void()>& whenRebuilding) {
  FileSystem& files = storage_.files;
  FormDefinition copy = form_;
  copy.dataFile = "SPR" + terminalId_;
  files.removeIfExists(copy.dataFile);
  files.writeWholeFile(copy.dataFile, "");
  int32_t live = 0;
  {
    FormRecords target(files, copy, *noIndexes_);
    target.setSequenceUpdates(false);
    Record record;
    int32_t count = records_->recordCount();
    for (int32_t n = 1; n <= count; ++n) {
      if (records_->readRecord(n, record) != kLiveRecord) continue;
      record.number = 0;
      target.appendRecord(record);
      ++live;
    }
  }
  // The old data file is closed before it is removed, and the copy's FormRecords has gone out of
  // scope before the rename.
  records_->close();
  files.remove(form_.dataFile);
  files.rename(copy.dataFile, form_.dataFile);
  const FieldDescriptor& mark = form_.fields[kMarkField];
  storage_.indexes.removeIndexFile(mark.indexFile);
  // An emptied picklist keeps its data file but gets no new index.
  if (live == 0) return;
  if (whenRebuilding) whenRebuilding();
  storage_.indexes.buildIndex(form_.base, kRecordLength, 1, mark.offset, kMarkField, mark.name, 'T');
}

}  // namespace kl
