#include "tools/kldesign/form_data.h"

#include <stdexcept>

#include "main/storage/form_definition.h"
#include "main/storage/form_records.h"
#include "main/storage/sequence_counter.h"

namespace kl::design {

namespace {

FormDefinition loadForm(FileSystem& files, const std::string& base) {
  FormLoadResult result = FormDefinition::read(files, "", base, FormLoadSettings{});
  if (!result.form) throw std::runtime_error("the form " + base + " cannot be loaded to write its records");
  return std::move(*result.form);
}

}  // namespace

void writeFormRecords(FileSystem& files, IndexStore& indexes, const std::string& base,
                      const std::vector<SourceRecord>& records, double sequence) {
  FormDefinition form = loadForm(files, base);
  files.removeIfExists(form.dataFile);
  {
    IndexBatch batch(indexes);
    FormRecords data(files, form, indexes);
    for (const SourceRecord& source : records) {
      Record record = blankRecord(form);
      record.values = source.values;
      AppendedRecord appended = data.appendRecord(record);
      if (source.deleted) data.deleteRecord(appended.number);
    }
    data.close();
  }
  if (records.empty()) buildFormIndexes(files, indexes, base);
  writeSequenceCounter(files, "", base, sequence);
}

void buildFormIndexes(FileSystem& files, IndexStore& indexes, const std::string& base) {
  FormDefinition form = loadForm(files, base);
  if (!files.exists(form.dataFile)) files.open(form.dataFile, OpenMode::Create);
  for (int i = 1; i <= form.fields.fieldCount(); ++i) {
    const FieldDescriptor& f = form.fields[i];
    if (f.isIndexed()) indexes.buildIndex(base, form.recordLength, f.length, f.offset, i, f.name, f.keyClass);
  }
}

}  // namespace kl::design
