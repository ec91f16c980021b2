#pragma once
// What form storage must tell the user. Storage never draws on the screen nor waits for a
// key: it reports through this interface, which the shell implements for the screen and
// the tools for standard error.
#include <cstdint>
#include <string_view>

namespace kl {

class StorageReport {
 public:
  virtual ~StorageReport() = default;

  // An index file is damaged, or does not hold the entry a change expected to find. The
  // operation has left the file as it was; packing the form rebuilds it.
  virtual void inconsistentIndex(std::string_view indexFile) = 0;

  // An index build has come to record `record` (1-based) of the `count` records of the
  // data file, indexing the named field (as stored, trailing blanks included).
  virtual void indexingRecord(std::string_view fieldName, int64_t record, int64_t count) = 0;

  // "Rebuild Directories" begins, under the caption the message file gives it, and then
  // lists, one after the other, the files whose titles it has read.
  virtual void rebuildingDirectories(std::string_view caption) = 0;
  virtual void listingTitle(std::string_view title) = 0;
};

}  // namespace kl
