#pragma once
// Building an index from scratch out of a data file.
#include <string_view>

#include "main/storage/storage_report.h"
#include "platform/file_system.h"

namespace kl {

// The field an index is built for.
struct IndexedField {
  std::string_view base;  // the data directory prefix and the form's base name
  int recordLength;
  int keyLength;  // the field's length
  int offset;     // of the field in the record
  int number;     // the field number: the index file is <base>.<number>
  std::string_view name;
  char keyClass;
};

// Writes <base>.<number> from the records of <base>.DAT: the first live record starts the
// index and every later record not marked deleted goes in. Each record is reported before
// it is read. A data file without a live record (or none at all) gives an index that
// holds no key. An existing index file is replaced; the index store's batch must have
// let it go first (IndexStore::buildIndex does).
void buildIndexFile(FileSystem& files, StorageReport& report, const IndexedField& field);

}  // namespace kl
