#include "main/entry/record_scan.h"

namespace kl {

int32_t scanRecords(FormRecords& records, const RecordScan& scan, int32_t from, const ScanProgress& progress) {
  int32_t count = records.recordCount();
  Record record;
  size_t at = static_cast<size_t>(scan.field - 1);
  for (int32_t r = std::max(from, 1); r <= count; ++r) {
    if (progress && !progress(r)) return kScanStopped;
    if (records.readRecord(r, record) != scan.status || record.values.size() <= at) continue;
    if (matchesValue(scan.value, record.values[at], scan.partMatch)) return r;
  }
  return 0;
}

}  // namespace kl
