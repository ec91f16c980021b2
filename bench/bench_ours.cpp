// The workloads through our storage: a form CUSTOMER with Name (TEXT 20, indexed),
// Amount (FLOATING PT, indexed) and Town (TEXT 30). Each workload is one batch, as an
// import or a procedure run is; the appends and the deletes hold the form alone, as an
// import does, so their batches are exclusive; the pack is the system's own.
#include "bench/storage_bench.h"
#include "main/entry/record_scan.h"
#include "main/storage/field_values.h"
#include "main/storage/form_locks.h"
#include "main/storage/form_records.h"
#include "main/storage/form_storage.h"
#include "main/storage/pack_form.h"
#include "platform/bytes.h"
#include "platform/posix_file_system.h"
#include "tests/storage/storage_fixtures.h"
#include "tests/support/storage_report_log.h"

namespace kl::bench {

namespace {

const std::string kNames = "CUSTOMER.1";
const std::string kAmounts = "CUSTOMER.2";

// Both indexes in order: the number of entries and the sum of position x record.
Measure walkBoth(IndexStore& indexes) {
  Measure m;
  double start = now();
  for (int pass = 0; pass < kWalkPasses; ++pass) {
    IndexBatch batch(indexes);
    for (auto [file, k] : {std::pair{kNames, 20}, std::pair{kAmounts, 8}}) {
      indexes.rewindIndex(file, k);
      while (int32_t r = indexes.nextEntry(file, k, " ", false)) m.checksum += ++m.records % 1000 * r;
    }
  }
  m.seconds = now() - start;
  return m;
}

}  // namespace

Results runOurs(const Dataset& data, const std::string& directory, const Announce& announce) {
  PosixFileSystem files(directory, {});
  testing::StorageReportLog report;
  testing::DefinitionSpec definition;
  definition.fields = {{.name = "Name", .length = 20, .indexed = "Yes"},
                       {.name = "Amount", .type = "FLOATING PT", .length = 8, .indexed = "Yes"},
                       {.name = "Town", .length = 30}};
  files.writeWholeFile("CUSTOMER.DEF", definition.bytes());
  FormDefinition form = *FormDefinition::read(files, "", "CUSTOMER", FormLoadSettings{}).form;
  FormStorage storage(files, report);
  IndexStore& indexes = storage.indexes;
  Results out;
  int n = static_cast<int>(data.names.size());

  {
    announce("append");
    double start = now();
    storage.openForms.hold("CUSTOMER", kLockOneForm);
    FormRecords records(files, form, indexes);
    IndexBatch batch(indexes, BatchAccess::Exclusive);
    Record r = blankRecord(form);
    for (int i = 0; i < n; ++i) {
      r.values = {textValue(data.names[size_t(i)], form.fields[1]), numberValue(data.amounts[size_t(i)]),
                  textValue("Leeds", form.fields[3])};
      out.append.checksum += records.appendRecord(r).number;
    }
    batch.finish();
    storage.openForms.releaseAll();
    out.append.records = n;
    out.append.seconds = now() - start;
  }
  {
    announce("search");
    double start = now();
    IndexBatch batch(indexes);
    for (const std::string& name : data.names) out.search.checksum += indexes.searchKey(kNames, 20, name, 1, 'E');
    out.search.records = n;
    out.search.seconds = now() - start;
  }
  announce("walk");
  out.walk = walkBoth(indexes);
  {
    announce("part match");
    double start = now();
    FormRecords records(files, form, indexes);
    // One batch, as the other workloads: the searches from match to match share one lock.
    FormRecords::Reading reading(records);
    RecordScan scan{1, {SearchKind::Prefix, kPartMatchText}, true, kLiveRecord};
    for (int32_t r = 0; (r = scanRecords(records, scan, r + 1, {})) > 0;) out.partMatch.checksum += r;
    out.partMatch.records = n;
    out.partMatch.seconds = now() - start;
  }
  {
    announce("delete");
    double start = now();
    storage.openForms.hold("CUSTOMER", kLockOneForm);
    FormRecords records(files, form, indexes);
    IndexBatch batch(indexes, BatchAccess::Exclusive);
    for (int32_t r = 10; r <= n; r += 10) {
      records.deleteRecord(r);
      out.deleteTenth.checksum += r;
      ++out.deleteTenth.records;
    }
    batch.finish();
    storage.openForms.releaseAll();
    out.deleteTenth.seconds = now() - start;
  }
  announce("walk after the deletes");
  out.walkAfterDelete = walkBoth(indexes);
  {
    announce("pack");
    double start = now();
    packForm(storage, "CUSTOMER", "\"Customers\"");
    out.pack.seconds = now() - start;
    out.pack.records = n;
    out.pack.checksum = static_cast<int64_t>(files.fileSize("CUSTOMER.DAT").value_or(0) / uint64_t(form.recordLength));
  }
  if (!report.inconsistentIndexes.empty()) out.walkAfterDelete.checksum = -1;  // an index reported itself inconsistent
  return out;
}

}  // namespace kl::bench
