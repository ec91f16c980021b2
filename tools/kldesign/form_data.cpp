/*
 * Writes a form's records, indexes and sequence counter, loading the definition first in each
 * case.
 */
#include "tools/kldesign/form_data.h"

#include <stdexcept>

#include "main/storage/form_definition.h"
#include "main/storage/form_records.h"
#include "main/storage/sequence_counter.h"

namespace kl::design {

namespace {

// A definition that cannot be read ends the work with an exception before any file is changed.
FormDefinition loadForm(FileSystem& files, const std::string& base, const std::string& definitionFile) {
  FormLoadResult result = FormDefinition::read(files, "", base, FormLoadSettings{}, definitionFile);
  if (!result.form) throw std::runtime_error("the form " + base + " cannot be loaded to write its records");
  return std::move(*result.form);
}

}  // namespace

void writeFormRecords(FormStorage& storage, const std::string& base, const std::string& definitionFile,
                      const std::vector<SourceRecord>& records, double sequence) {
  FileSystem& files = storage.files;
  FormDefinition form = loadForm(files, base, definitionFile);
  // Appending has to start from an empty file, or old records would remain in front.
  files.removeIfExists(form.dataFile);
  {
    // The inner block ends the batch before the code below touches the indexes or the counter.
    IndexBatch batch(storage.indexes);
    FormRecords data(files, form, storage.indexes);
    for (const SourceRecord& source : records) {
      Record record = blankRecord(form);
      record.values = source.values;
      AppendedRecord appended = data.appendRecord(record);
      if (source.deleted) data.deleteRecord(appended.number);
    }
    data.close();
  }
  // Without an append nothing has written the index files, so they are built from the empty data
  // file.
  if (records.empty()) buildFormIndexes(storage, base, definitionFile);
  writeSequenceCounter(files, form.definitionFile(), sequence);
}

void buildFormIndexes(FormStorage& storage, const std::string& base, const std::string& definitionFile) {
  FileSystem& files = storage.files;
  FormDefinition form = loadForm(files, base, definitionFile);
  if (!files.exists(form.dataFile)) files.open(form.dataFile, OpenMode::Create);
  // Fields count from 1, and the same number goes to buildIndex.
  for (int i = 1; i <= form.fields.fieldCount(); ++i) {
    const FieldDescriptor& f = form.fields[i];
    if (f.isIndexed()) storage.indexes.buildIndex(base, form.recordLength, f.length, f.offset, i, f.name, f.keyClass);
  }
}

}  // namespace kl::design
