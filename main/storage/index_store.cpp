#include "main/storage/index_store.h"

#include <algorithm>

#include "main/storage/form_files.h"
#include "main/storage/index_build.h"
#include "main/storage/index_delete.h"
#include "main/storage/index_insert.h"
#include "main/storage/index_search.h"
#include "platform/bytes.h"

namespace kl {

namespace {

// Nodes a batch keeps in memory per file before it lets them go.
constexpr size_t kCacheLimit = 256u * 1024 * 1024;

// The key as the tree stores it: exactly k bytes.
std::string exactKey(std::string_view bytes, int k) {
  size_t length = static_cast<size_t>(indexGeometry(k).keyLength);
  return padText(bytes.substr(0, length), length);
}

}  // namespace

// The file an operation works on: the batch's open copy, or one opened for this
// operation alone. Empty when a read finds no file.
class IndexStore::Lease {
 public:
  // mustExist: a change that never creates the file (a delete).
  Lease(IndexStore& owner, std::string_view file, int k, bool write, bool mustExist = false) : owner_(owner) {
    FileSystem& fs = owner.files_;
    int keyLength = indexGeometry(k).keyLength;
    if (owner.batchDepth_ > 0) {
      if (owner.lastFile_ && file == owner.lastName_ && owner.lastFile_->keyLength() == keyLength) {
        file_ = owner.lastFile_;
      } else {
        std::string key = upperCase(file);
        auto it = owner.open_.find(key);
        if (it != owner.open_.end() && it->second->keyLength() == keyLength) {
          file_ = it->second.get();
        } else {
          if ((!write || mustExist) && !fs.exists(file)) return;
          auto opened = std::make_unique<IndexFile>(fs, std::string(file), k, write);
          file_ = opened.get();
          owner.open_[key] = std::move(opened);
        }
        owner.lastName_ = file;
        owner.lastFile_ = file_;
      }
      if (write) file_->makeWritable();
      return;
    }
    if ((!write || mustExist) && !fs.exists(file)) return;
    own_ = std::make_unique<IndexFile>(fs, std::string(file), k, write);
    file_ = own_.get();
  }

  IndexFile* get() const { return file_; }

  // After a failed write the memory may be ahead of the disk: read afresh next time.
  void forget() {
    if (!own_ && file_) owner_.forget(file_->name());
    file_ = nullptr;
  }

  void finished() {
    if (!own_ && file_) file_->trimCache(kCacheLimit);
  }

 private:
  IndexStore& owner_;
  std::unique_ptr<IndexFile> own_;
  IndexFile* file_ = nullptr;
};

IndexStore::IndexStore(FileSystem& files, StorageReport& report) : files_(files), report_(report) {}

IndexStore::~IndexStore() = default;

void IndexStore::endBatch() {
  if (batchDepth_ > 0 && --batchDepth_ == 0) {
    open_.clear();
    lastFile_ = nullptr;
  }
}

void IndexStore::forget(std::string_view file) {
  open_.erase(upperCase(file));
  lastFile_ = nullptr;
}

template <typename Change>
bool IndexStore::changeIndex(std::string_view file, int k, bool mustExist, Change change) {
  std::unique_ptr<Lease> lease;
  try {
    lease = std::make_unique<Lease>(*this, file, k, true, mustExist);
    if (!lease->get()) return false;
    IndexFile& f = *lease->get();
    try {
      bool done = change(f);
      if (done)
        f.commit();
      else
        f.rollback();
      lease->finished();
      return done;
    } catch (const IndexDamaged&) {
      f.rollback();
      return false;
    }
  } catch (const IndexDamaged&) {
    return false;  // the header itself is impossible
  } catch (...) {
    if (lease) lease->forget();
    throw;
  }
}

template <typename Walk>
int32_t IndexStore::walkIndex(std::string_view file, int k, Walk walk) {
  saved_ = cursor_;
  try {
    Lease lease(*this, file, k, false);
    if (!lease.get()) {
      cursor_ = IndexCursor{};
      return 0;
    }
    int32_t r = walk(*lease.get());
    lease.finished();
    return r;
  } catch (const IndexDamaged&) {
    // Ending as if the index held no more would be a wrong answer.
    cursor_ = saved_;
    report_.inconsistentIndex(file);
    return 0;
  }
}

void IndexStore::insert(std::string_view file, int k, std::string_view keyAndRecord, char keyClass, bool appended) {
  std::string key = exactKey(keyAndRecord, k);
  int32_t record = getLong(keyAndRecord, key.size());
  bool done = changeIndex(file, k, false, [&](IndexFile& f) {
    addKey(f, key, record, keyClass, appended);
    return true;
  });
  if (!done) report_.inconsistentIndex(file);
}

void IndexStore::insertKey(std::string_view file, int k, std::string_view keyAndRecord, char keyClass) {
  insert(file, k, keyAndRecord, keyClass, false);
}

void IndexStore::insertAppendedKey(std::string_view file, int k, std::string_view keyAndRecord, char keyClass) {
  insert(file, k, keyAndRecord, keyClass, true);
}

void IndexStore::deleteKey(std::string_view file, int k, std::string_view key, int32_t recordNumber, char keyClass) {
  std::string exact = exactKey(key, k);
  bool done = changeIndex(file, k, true, [&](IndexFile& f) { return removeKey(f, exact, recordNumber, keyClass); });
  if (!done) report_.inconsistentIndex(file);
}

void IndexStore::removeIndexFile(std::string_view file) {
  forget(file);
  files_.removeIfExists(file);
}

void IndexStore::rewindIndex(std::string_view file, int k) {
  walkIndex(file, k, [&](IndexFile& f) {
    placeAtStart(f, cursor_);
    return 0;
  });
}

void IndexStore::windToEnd(std::string_view file, int k) {
  walkIndex(file, k, [&](IndexFile& f) {
    placeAtEnd(f, cursor_);
    return 0;
  });
}

int32_t IndexStore::nextEntry(std::string_view file, int k, std::string_view mode, bool firstCall) {
  return walkIndex(file, k, [&](IndexFile& f) { return moveCursor(f, cursor_, true, walkMode(mode), firstCall); });
}

int32_t IndexStore::previousEntry(std::string_view file, int k, std::string_view mode, bool firstCall) {
  return walkIndex(file, k, [&](IndexFile& f) { return moveCursor(f, cursor_, false, walkMode(mode), firstCall); });
}

void IndexStore::stepForward(std::string_view file, int k, std::string_view mode) { nextEntry(file, k, mode, false); }

int32_t IndexStore::searchKey(std::string_view file, int k, std::string_view value, int state, char matchClass) {
  KeyTarget target = searchTarget(value, k, matchClass);
  return walkIndex(file, k, [&](IndexFile& f) {
    if (state != 2) placeBefore(f, cursor_, [&](std::string_view key) { return target(key) < 0; });
    int32_t r = moveCursor(f, cursor_, true, WalkMode::Every, false);
    return r && target(keyAtCursor(f, cursor_)) == 0 ? r : 0;
  });
}

void IndexStore::seekKey(std::string_view file, int k, std::string_view value, char keyClass, bool pastEqual) {
  KeyTarget target = searchTarget(value, k, keyClass == 'N' ? 'N' : 'E');
  walkIndex(file, k, [&](IndexFile& f) {
    placeBefore(f, cursor_, [&](std::string_view key) { return pastEqual ? target(key) <= 0 : target(key) < 0; });
    return 0;
  });
}

std::optional<int32_t> IndexStore::keyCount(std::string_view file, int k) {
  try {
    Lease lease(*this, file, k, false);
    if (!lease.get()) return std::nullopt;
    return lease.get()->header().liveEntries;
  } catch (const IndexDamaged&) {
    return std::nullopt;
  }
}

void IndexStore::buildIndex(std::string_view base, int recordLength, int k, int fieldOffset, int fieldNumber,
                            std::string_view fieldName, char keyClass) {
  IndexedField field{base, recordLength, k, fieldOffset, fieldNumber, fieldName, keyClass};
  forget(indexFileName(base, fieldNumber));
  buildIndexFile(files_, report_, field);
}

}  // namespace kl
