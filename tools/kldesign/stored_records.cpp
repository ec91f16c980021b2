/*
 * Builds a form description in memory from field definitions, then lets FormRecords read the data
 * file through it. The index maintenance it is given does nothing, so reading needs no index
 * files.
 */
#include "tools/kldesign/stored_records.h"

#include "main/storage/form_definition.h"
#include "main/storage/form_records.h"

namespace kl::design {

StoredData readStoredRecords(FileSystem& files, const std::vector<FieldDefRecord>& fields, int recordLength,
                             const std::string& dataFile) {
  FormDefinition form;
  form.base = dataFile.substr(0, dataFile.find('.'));
  form.dataFile = dataFile;
  form.recordLength = recordLength;
  int32_t offset = 3;
  for (size_t i = 0; i < fields.size(); ++i) {
    FieldDescriptor f = describeField(fields[i], static_cast<int>(i) + 1, offset, form.base, FormLoadSettings{});
    // Each field starts where the previous one ended; a length of zero or less takes no room.
    // Lengths 10, 0 and 5 give offsets 3, 13 and 13.
    offset += f.length > 0 ? f.length : 0;
    form.fields.addField(std::move(f));
  }
  StoredData data;
  data.recordLength = recordLength;
  data.fileSize = files.fileSize(dataFile).value_or(0);
  NoIndexUpdates none;
  FormRecords records(files, form, none);
  int32_t count = records.recordCount();
  for (int32_t n = 1; n <= count; ++n) {
    Record r;
    char status = records.readRecord(n, r);
    // Records are kept whatever their status, so callers must check it themselves.
    data.records.push_back({n, status, r.values});
  }
  return data;
}

std::vector<FieldDefRecord> textFields(const std::vector<int>& lengths) {
  std::vector<FieldDefRecord> fields;
  for (size_t i = 0; i < lengths.size(); ++i) {
    FieldDefRecord f;
    f.name = "FIELD " + std::to_string(i + 1);
    f.typeName = "TEXT";
    // Lengths must fit in 16 bits.
    f.length = static_cast<int16_t>(lengths[i]);
    f.displayWidth = f.length;
    fields.push_back(f);
  }
  return fields;
}

}  // namespace kl::design
