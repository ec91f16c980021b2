#pragma once
// The index operations a record write needs, one call per indexed field. The index
// files implement it over their B-trees; a procedure running with its indexes switched
// off passes one that does nothing and rebuilds them afterwards.
#include <cstdint>
#include <string_view>

namespace kl {

class FormLocks;

class IndexMaintenance {
 public:
  virtual ~IndexMaintenance() = default;
  // indexFile: the name to open (directory prefix included); length: the key length,
  // the field's length; key: the field's stored value (length bytes) followed by the
  // record number as a 4-byte LONG; keyClass: 'T' or 'N'.
  virtual void insertKey(std::string_view indexFile, int length, std::string_view key, char keyClass) = 0;
  // As insertKey, for a record number larger than every one already in the index.
  virtual void insertAppendedKey(std::string_view indexFile, int length, std::string_view key, char keyClass) = 0;
  // value: the field's stored value (length bytes) the entry was made with.
  virtual void deleteKey(std::string_view indexFile, int length, std::string_view value, int32_t recordNumber,
                         char keyClass) = 0;
  // The forms' locks that record reads and writes take; none when nobody else uses them.
  virtual FormLocks* formLocks() { return nullptr; }
};

}  // namespace kl
