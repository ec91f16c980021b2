#pragma once
// The records of a data file, read through the storage code with the field layout of a
// definition (no choice list or other file of the form is needed to read them).
#include <string>
#include <vector>

#include "main/storage/definition_file.h"
#include "main/storage/record_indexing.h"
#include "platform/file_system.h"

namespace kl::design {

// For reading records: reading changes no index.
class NoIndexUpdates : public IndexMaintenance {
 public:
  void insertKey(std::string_view, int, std::string_view, char) override {}
  void insertAppendedKey(std::string_view, int, std::string_view, char) override {}
  void deleteKey(std::string_view, int, std::string_view, int32_t, char) override {}
};

struct StoredRecord {
  int number = 0;
  char status = 'L';
  std::vector<std::string> values;  // stored bytes per field
};

struct StoredData {
  int recordLength = 0;
  uint64_t fileSize = 0;
  std::vector<StoredRecord> records;
};

StoredData readStoredRecords(FileSystem& files, const std::vector<FieldDefRecord>& fields, int recordLength,
                             const std::string& dataFile);

// Text fields of the given lengths, for files whose layout is fixed (the menu and
// relationship records) when their definition is missing.
std::vector<FieldDefRecord> textFields(const std::vector<int>& lengths);

}  // namespace kl::design
