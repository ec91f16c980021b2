// Building an index from scratch out of a data file, with its progress line.
#include <algorithm>
#include <string>

#include "main/console/centred_text.h"
#include "main/console/system_state.h"
#include "main/storage/index_files.h"
#include "main/storage/index_tree.h"
#include "platform/bytes.h"

namespace kl {

namespace {

constexpr size_t kReadBytes = 256 * 1024;  // records read with one read
constexpr int kProgressMs = 100;           // how often a long build shows the screen
constexpr char kLiveStatus = 'L';          // the status bytes of data records
constexpr char kDeletedStatus = 'D';

}  // namespace

void IndexFiles::showBuildProgress(std::string_view fieldName, int64_t record, int64_t count) {
  std::string text =
      "Indexing \"" + trimRight(fieldName) + "\" - Record " + std::to_string(record) + " of " + std::to_string(count);
  Console& console = state_.console;
  // In the colours of whatever box the caller has put round row 12.
  int column = centredColumn(text.size());
  console.writeAt(12, column, text, console.readAttributeAt(12, 40));
  if (record == 1 || console.milliseconds() - lastPresent_ >= kProgressMs) {
    console.present();
    lastPresent_ = console.milliseconds();
  }
}

void IndexFiles::buildIndex(std::string_view base, int recordLength, int k, int fieldOffset, int fieldNumber,
                            std::string_view fieldName, char keyClass) {
  FileSystem& fs = state_.files;
  std::string indexName = std::string(base) + "." + std::to_string(fieldNumber);
  std::string dataName = std::string(base) + ".DAT";
  removeIndexFile(indexName);

  std::unique_ptr<File> data;
  int64_t count = 0;
  if (recordLength > 0 && fs.exists(dataName)) {
    data = fs.open(dataName, OpenMode::Read);
    count = static_cast<int64_t>(data->size() / static_cast<uint64_t>(recordLength));
  }
  IndexFile index(fs, indexName, k, true);
  index.holdWrites();  // nobody reads the file before it is complete
  size_t length = static_cast<size_t>(index.keyLength());
  size_t offset = static_cast<size_t>(std::max(fieldOffset, 0));
  size_t recordBytes = static_cast<size_t>(std::max(recordLength, 1));
  int64_t perRead = static_cast<int64_t>(std::max<size_t>(1, kReadBytes / recordBytes));

  bool started = false;
  std::string chunk;
  int64_t chunkFirst = 0;
  try {
    for (int64_t r = 1; r <= count; ++r) {
      showBuildProgress(fieldName, r, count);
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
      addKey(index, key, static_cast<int32_t>(r), keyClass, false);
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
