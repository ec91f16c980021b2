/*
 * Decides form by form whether a pack is due and runs it, in form-directory order. The verdict
 * comes from two stages: a scan of the data file's status bytes, then, if that scan does not ask
 * for a pack, the headers of the form's index files. Both stages run under the form's lock, which
 * is released before packForm is called. The threshold tests take plain counts and touch no file.
 */
#include "main/storage/auto_pack.h"

#include <algorithm>

#include "main/storage/directory_files.h"
#include "main/storage/form_files.h"
#include "main/storage/form_locks.h"
#include "main/storage/form_records.h"
#include "main/storage/pack_form.h"
#include "main/storage/pack_layout.h"
#include "platform/bytes.h"

namespace kl {

namespace {

constexpr size_t kBlockBytes = 256 * 1024;  // status bytes are read this much at a time

// Counts the deleted records of the data file, reporting each record.
bool recordsWantPack(FileSystem& files, StorageReport& report, const std::string& dataFile, int recordLength,
                     int64_t& count) {
  const uint64_t length = static_cast<uint64_t>(recordLength);
  auto data = files.open(dataFile, OpenMode::Read);
  count = static_cast<int64_t>(data->size() / length);
  // Whole records per block, so that no record straddles two reads: at 100 bytes a record, 262144
  // / 100 gives 2621. The minimum of 1 covers records longer than a block.
  const int64_t perBlock = static_cast<int64_t>(std::max<uint64_t>(1, kBlockBytes / length));
  std::string block;
  int64_t deleted = 0;
  for (int64_t r = 1; r <= count; ++r) {
    int64_t inBlock = (r - 1) % perBlock;
    if (inBlock == 0)
      block = data->readAt(static_cast<uint64_t>(r - 1) * length, static_cast<size_t>(perBlock * length));
    size_t at = static_cast<size_t>(inBlock) * length;
    // The status is the first byte of a record. The bound check skips records that a short read
    // did not deliver.
    if (at < block.size() && block[at] == kDeletedRecord) ++deleted;
    // The percentage reported here is of the r records seen so far, while the verdict below uses
    // the whole count.
    report.autoPackCounts(r, count, deleted, deletedPercentage(r, deleted));
  }
  return tooManyDeletedRecords(count, deleted);
}

bool indexesWantPack(FileSystem& files, StorageReport& report, const PackLayout& layout, std::string_view base) {
  for (size_t i = 0; i < layout.fields.size(); ++i) {
    if (!layout.fields[i].isIndexed()) continue;
    // Index files are numbered by field position from 1, counting fields without an index too.
    std::string indexFile = indexFileName(base, static_cast<int>(i) + 1);
    // A missing file counts as size 0, so this test also keeps the header read below away from
    // absent or empty files.
    if (files.fileSize(indexFile).value_or(0) == 0) return true;
    IndexHeader header = parseIndexHeader(files.open(indexFile, OpenMode::Read)->readAt(0, 12));
    report.autoPackChecksIndex(layout.records[i].name);
    if (tooManyDeletedEntries(header)) return true;
  }
  return false;
}

}  // namespace

int deletedPercentage(int64_t records, int64_t deleted) {
  if (records <= 0) return 0;
  int64_t scaled = deleted * 100, whole = scaled / records, rest = scaled % records;
  // Integer arithmetic keeps the half exact: 1 of 8 gives 12 rest 4, a half, and stays at the even
  // 12, while 3 of 8 gives 37 rest 4 and goes up to 38.
  if (2 * rest > records || (2 * rest == records && whole % 2 != 0)) ++whole;
  return static_cast<int>(whole);
}

bool tooManyDeletedRecords(int64_t records, int64_t deleted) {
  return deletedPercentage(records, deleted) > 10 || deleted > 100;
}

bool tooManyDeletedEntries(const IndexHeader& header) {
  int64_t deleted = header.deletedEntries, all = int64_t(header.liveEntries) + header.deletedEntries;
  // Multiplying out avoids rounding, so the two tests differ near the limit: 21 of 200 is 10.5 per
  // cent and passes here, but rounds to 10 for records and does not.
  return deleted > 100 || (all > 0 && deleted * 100 > 10 * all);
}

AutoPackResult autoPack(FormStorage& storage) {
  FileSystem& files = storage.files;
  StorageReport& report = storage.report;
  AutoPackResult result;
  std::vector<FormDirectoryEntry> forms = readFormDirectory(files);
  if (forms.empty()) return result;
  ReportedWork box(report, &StorageReport::autoPackBegins, &StorageReport::autoPackEnds);
  for (const FormDirectoryEntry& form : forms) {
    const std::string& base = form.fileName;
    if (!isPlainBaseName(base)) continue;  // a damaged entry names no form file
    report.autoPackChecks(form.title);
    // A refused lock passes over this form and the run goes on with the next one.
    if (!storage.locks.lockRequest(base, kLockAllForms)) continue;
    std::string definitionFile = definitionFileName("", base);
    std::optional<PackLayout> layout = readPackLayout(files, base, definitionFile);
    if (!layout) {
      // This path leaves the loop, so the lock has to be given back here.
      storage.locks.lockRelease(base, kLockAllForms);
      report.autoPackStops(definitionFile);
      result.stopped = true;
      break;
    }
    // Stays 0 when the data file is missing, which rules out a pack below.
    int64_t count = 0;
    bool wanted = false;
    if (files.exists(dataFileName("", base))) {
      wanted = recordsWantPack(files, report, dataFileName("", base), layout->recordLength, count);
      if (count > 0 && !wanted) wanted = indexesWantPack(files, report, *layout, base);
    }
    storage.locks.lockRelease(base, kLockAllForms);
    // A form whose pack ends with another result is left out of the list, and the loop goes on.
    if (count > 0 && wanted && packForm(storage, base, "\"" + form.title + "\"") == PackResult::Packed)
      result.packed.push_back(base);
  }
  return result;
}

}  // namespace kl
