#include "main/storage/index_build.h"

#include <algorithm>
#include <string>

#include "main/storage/form_files.h"
#include "main/storage/index_file.h"
#include "main/storage/index_insert.h"
#include "platform/bytes.h"

namespace kl {

namespace {

constexpr size_t kReadBytes = 256 * 1024;  // records read with one read
constexpr char kLiveStatus = 'L';          // the status bytes of data records
constexpr char kDeletedStatus = 'D';

}  // namespace

void buildIndexFile(FileSystem& fs, StorageReport& report, const IndexedField& field) {
  const int recordLength = field.recordLength;
  std::string indexName = indexFileName(field.base, field.number);
  std::string dataName = dataFileName("", field.base);
  fs.removeIfExists(indexName);

  std::unique_ptr<File> data;
  int64_t count = 0;
  if (recordLength > 0 && fs.exists(dataName)) {
    data = fs.open(dataName, OpenMode::Read);
    count = static_cast<int64_t>(data->size() / static_cast<uint64_t>(recordLength));
  }
  IndexFile index(fs, indexName, field.keyLength, true);
  index.holdWrites();  // nobody reads the file before it is complete
  size_t length = static_cast<size_t>(index.keyLength());
  size_t offset = static_cast<size_t>(std::max(field.offset, 0));
  size_t recordBytes = static_cast<size_t>(std::max(recordLength, 1));
  int64_t perRead = static_cast<int64_t>(std::max<size_t>(1, kReadBytes / recordBytes));

  bool started = false;
  std::string chunk;
  int64_t chunkFirst = 0;
  try {
    for (int64_t r = 1; r <= count; ++r) {
      report.indexingRecord(field.name, r, count);
      if (r >= chunkFirst + perRead || chunk.empty()) {
        chunkFirst = r;
        chunk = data->readAt(static_cast<uint64_t>(r - 1) * recordBytes, static_cast<size_t>(perRead) * recordBytes);
      }
      std::string_view record = std::string_view(chunk).substr(
          std::min(chunk.size(), static_cast<size_t>(r - chunkFirst) * recordBytes), recordBytes);
      char status = record.empty() ? '\0' : record[0];
      // The first live record starts the index; after it every record not marked deleted
      // goes in.
      if (started ? status == kDeletedStatus : status != kLiveStatus) continue;
      std::string key = padText(record.substr(std::min(offset, record.size())), length);
      addKey(index, key, static_cast<int32_t>(r), field.keyClass, false);
      index.commit();
      started = true;
    }
  } catch (const IndexDamaged&) {
    index.rollback();  // more records than an index can number: keep what was built
  }
  if (started) {
    index.flush();
  } else {
    fs.writeWholeFile(indexName, std::string(kNewIndexHeaderSize, '\0'));
  }
}

}  // namespace kl
