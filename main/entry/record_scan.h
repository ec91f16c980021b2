#pragma once
// The sequential search of a data file: the records read one after the other through the
// form's records until one with the wanted status matches the search value.
#include <cstdint>
#include <functional>

#include "main/entry/search_value.h"
#include "main/storage/form_records.h"

namespace kl {

struct RecordScan {
  int field = 1;  // the field compared, 1..n
  SearchValue value;
  bool partMatch = false;
  char status = kLiveRecord;
};

// Told each record number before it is read; false stops the scan.
using ScanProgress = std::function<bool(int32_t record)>;

inline constexpr int32_t kScanStopped = -1;

// The first matching record from `from` to the end of the file; 0 when none, kScanStopped
// when progress stopped it.
int32_t scanRecords(FormRecords& records, const RecordScan& scan, int32_t from, const ScanProgress& progress);

}  // namespace kl
