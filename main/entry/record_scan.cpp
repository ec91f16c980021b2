#include "main/entry/record_scan.h"

#include <optional>

namespace kl {

namespace {

// Records read under one lock: few enough that another terminal's save waits only moments.
constexpr int32_t kRecordsPerLock = 4096;

}  // namespace

int32_t scanRecords(FormRecords& records, const RecordScan& scan, int32_t from, const ScanProgress& progress) {
  std::optional<FormRecords::Reading> lock(std::in_place, records);
  int32_t count = records.recordCount();
  Record record;
  size_t at = static_cast<size_t>(scan.field - 1);
  for (int32_t r = std::max(from, 1); r <= count; ++r) {
    if (r % kRecordsPerLock == 0) {
      lock.reset();
      lock.emplace(records);
    }
    if (progress && !progress(r)) return kScanStopped;
    if (records.readRecord(r, record) != scan.status || record.values.size() <= at) continue;
    if (matchesValue(scan.value, record.values[at], scan.partMatch)) return r;
  }
  return 0;
}

}  // namespace kl
