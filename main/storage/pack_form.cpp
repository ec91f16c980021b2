#include "main/storage/pack_form.h"

#include <algorithm>

#include "main/storage/directory_files.h"
#include "main/storage/form_files.h"
#include "main/storage/form_lock_hold.h"
#include "main/storage/form_records.h"
#include "main/storage/pack_layout.h"
#include "platform/bytes.h"
#include "platform/run_time_error.h"

namespace kl {

namespace {

constexpr int kRenameTries = 10;  // 2 seconds in all
constexpr int kRenamePauseMs = 200;
constexpr size_t kBlockBytes = 256 * 1024;  // read and written at a time

bool isSystemForm(std::string_view base) {
  std::string b = upperCase(base);
  return b == kRelationBase || b == kMenusBase;
}

std::string quoted(std::string_view text) { return "\"" + trim(text) + "\""; }

std::string titleOf(FileSystem& files, const PackRequest& request) {
  std::string base = upperCase(request.base);
  if (base == kRelationBase) return "Relationships";
  if (base == kMenusBase) return "Menus";
  if (!request.title.empty()) return request.title;
  for (const FormDirectoryEntry& entry : readFormDirectory(files))
    if (upperCase(entry.fileName) == base) return quoted(entry.title);
  return quoted(request.base);
}

// The locking hook around the pack of a form other than the system forms, which have no
// lock file of their own.
bool takeFormLock(FormLockHold& lock, std::string_view base) { return isSystemForm(base) || lock.take(); }

class Packer {
 public:
  Packer(FormStorage& storage, const PackRequest& request)
      : storage_(storage),
        files_(storage.files),
        base_(request.base),
        definitionFile_(request.definitionFile.empty() ? packDefinitionFile(request.base) : request.definitionFile),
        dataFile_(dataFileName("", request.base)),
        packedFile_(packedDataFileName(request.base)),
        title_(titleOf(storage.files, request)) {}

  void rebuild() {
    FormLockHold lock(storage_.locks, base_, kLockOneForm);
    MaintenanceHold maintenance(storage_.maintenance);
    if (!takeFormLock(lock, base_) || !maintenance.take()) return;
    std::optional<PackLayout> layout = readPackLayout(files_, base_, definitionFile_);
    if (layout) rebuildIndexes(*layout, files_.fileSize(dataFile_).value_or(0) > 0);
  }

  PackResult run(bool resume) {
    FormLockHold lock(storage_.locks, base_, kLockOneForm);
    if (!takeFormLock(lock, base_)) return PackResult::Refused;
    MaintenanceHold maintenance(storage_.maintenance);
    ReportedWork box(storage_.report, &StorageReport::packBegins, &StorageReport::packEnds);
    if (!resume && files_.fileSize(dataFile_).value_or(0) == 0) return PackResult::NothingToPack;
    std::optional<PackLayout> layout = readPackLayout(files_, base_, definitionFile_);
    if (!layout) return PackResult::NothingToPack;
    if (resume ? !maintenance.take() : !moveDataAside(maintenance)) {
      storage_.report.packRefused(title_);
      return PackResult::InUse;
    }
    if (resume) files_.removeIfExists(dataFile_);
    // From here on the old data waits in <base>.PAK until the pack is complete.
    bool hasRecords = copyLiveRecords(layout->recordLength) > 0;
    rebuildIndexes(*layout, hasRecords);
    files_.remove(packedFile_);
    return PackResult::Packed;
  }

 private:
  // A leftover <base>.PAK is the complete data of an interrupted pack: it is never
  // overwritten, and no number of tries would change that. The maintenance lock is taken
  // first, so that no other program's recovery takes this pack for an interrupted one; a
  // program that holds it (packing another form) is waited for like a file held open.
  bool moveDataAside(MaintenanceHold& maintenance) {
    for (int attempt = 1; !files_.exists(packedFile_); ++attempt) {
      if (maintenance.take()) {
        try {
          files_.rename(dataFile_, packedFile_);
          return true;
        } catch (const RunTimeError&) {
        }
      }
      if (attempt == kRenameTries) return false;
      storage_.report.waitForFile(dataFile_, kRenamePauseMs);
    }
    return false;
  }

  // The live records of <base>.PAK, in order, into a new <base>.DAT; a partial record at
  // the end is not a record. Returns the bytes written.
  uint64_t copyLiveRecords(int recordLength) {
    const uint64_t length = static_cast<uint64_t>(recordLength);
    auto in = files_.open(packedFile_, OpenMode::Read);
    auto out = files_.open(dataFile_, OpenMode::Create);
    const int64_t count = static_cast<int64_t>(in->size() / length);
    const int64_t perBlock = static_cast<int64_t>(std::max<uint64_t>(1, kBlockBytes / length));
    std::string block, kept;
    uint64_t written = 0;
    for (int64_t t = 1; t <= count; ++t) {
      int64_t inBlock = (t - 1) % perBlock;
      if (inBlock == 0)
        block = in->readAt(static_cast<uint64_t>(t - 1) * length, static_cast<size_t>(perBlock * length));
      storage_.report.packingRecord(title_, t, count);
      // A file that shrank since its size was read has no more records.
      size_t at = static_cast<size_t>(inBlock) * length;
      std::string_view record = at < block.size() ? std::string_view(block).substr(at, length) : std::string_view{};
      if (record.size() == length && record[0] == kLiveRecord) kept.append(record);
      if (kept.size() >= kBlockBytes || (t == count && !kept.empty())) {
        out->write(kept);
        written += kept.size();
        kept.clear();
      }
    }
    return written;
  }

  // Every index file of the form goes, indexed field or not; the indexed fields get theirs
  // back from the new data file.
  void rebuildIndexes(const PackLayout& layout, bool hasRecords) {
    IndexStore& indexes = storage_.indexes;
    for (size_t i = 1; i <= layout.fields.size(); ++i)
      indexes.removeIndexFile(indexFileName(base_, static_cast<int>(i)));
    if (!hasRecords) return;
    for (size_t i = 0; i < layout.fields.size(); ++i) {
      const FieldDescriptor& field = layout.fields[i];
      if (!field.isIndexed() || field.length <= 0) continue;
      storage_.report.packRebuildsIndex();
      indexes.buildIndex(base_, layout.recordLength, field.length, field.offset, static_cast<int>(i) + 1,
                         layout.records[i].name, field.keyClass);
    }
  }

  FormStorage& storage_;
  FileSystem& files_;
  std::string base_, definitionFile_, dataFile_, packedFile_, title_;
};

}  // namespace

std::string packedDataFileName(std::string_view base) { return std::string(base) + ".PAK"; }

std::string packDefinitionFile(std::string_view base) {
  std::string b = upperCase(base);
  if (b == kRelationBase) return std::string(kRelationDefinition);
  if (b == kMenusBase) return std::string(kMenusDefinition);
  return definitionFileName("", base);
}

PackResult packForm(FormStorage& storage, const PackRequest& request) { return Packer(storage, request).run(false); }

PackResult packForm(FormStorage& storage, std::string_view base, std::string_view title) {
  return packForm(storage, PackRequest{std::string(base), std::string(title), {}});
}

PackResult resumePack(FormStorage& storage, const PackRequest& request) { return Packer(storage, request).run(true); }

void rebuildIndexes(FormStorage& storage, const PackRequest& request) { Packer(storage, request).rebuild(); }

}  // namespace kl
