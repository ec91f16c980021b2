#include "main/storage/import_target.h"

#include <algorithm>

#include "main/storage/block_copy.h"
#include "main/storage/form_files.h"
#include "main/storage/form_records.h"
#include "platform/run_time_error.h"

namespace kl {

namespace {

constexpr size_t kPendingBytes = 256 * 1024;  // written at a time

}  // namespace

ImportTarget::ImportTarget(FormStorage& storage, std::string base, int recordLength, ImportMode mode, std::string title)
    : storage_(storage),
      base_(std::move(base)),
      title_(std::move(title)),
      recordLength_(std::max(3, recordLength)),
      mode_(mode),
      formLock_(storage.locks, base_, kLockOneForm),
      maintenance_(storage.maintenance) {}

ImportTarget::~ImportTarget() {
  if (committed_ || !staged_) return;
  try {
    staged_.reset();
    storage_.files.removeIfExists(kImportStaging);
  } catch (...) {
    // Left for start-up recovery to delete; the form itself was never touched. Nothing
    // may leave a destructor, which runs while the failure that stopped the import is
    // on its way to the caller.
  }
}

bool ImportTarget::begin() {
  FileSystem& files = storage_.files;
  if (!formLock_.take() || !maintenance_.take() || files.exists(packedDataFileName(base_))) {
    maintenance_.release();
    formLock_.release();
    storage_.report.packRefused(title_);
    return false;
  }
  staged_ = files.open(kImportStaging, OpenMode::Create);
  const std::string data = dataFileName("", base_);
  if (mode_ == ImportMode::Append && files.exists(data)) {
    auto old = files.open(data, OpenMode::Read);
    const uint64_t length = static_cast<uint64_t>(recordLength_);
    copyRange(*old, 0, *staged_, 0, old->size() / length * length);  // a partial record is not a record
    staged_->seek(staged_->size());
  }
  return true;
}

void ImportTarget::add(std::string_view values) {
  const size_t length = static_cast<size_t>(recordLength_ - 3);
  pending_ += kLiveRecord;
  pending_.append(2, '\0');
  pending_.append(values.substr(0, length));
  if (values.size() < length) pending_.append(length - values.size(), ' ');
  ++added_;
  if (pending_.size() >= kPendingBytes) flush();
}

void ImportTarget::flush() {
  staged_->write(pending_);
  pending_.clear();
}

PackResult ImportTarget::commit() {
  flush();
  staged_.reset();
  storage_.files.rename(kImportStaging, packedDataFileName(base_));
  committed_ = true;
  // From here on the form's new data waits in <base>.PAK, as in an interrupted pack.
  return resumePack(storage_, PackRequest{base_, title_, {}});
}

}  // namespace kl
