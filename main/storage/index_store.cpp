#include "main/storage/index_store.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include "main/storage/form_files.h"
#include "main/storage/form_locks.h"
#include "main/storage/index_build.h"
#include "main/storage/index_delete.h"
#include "main/storage/index_insert.h"
#include "main/storage/index_search.h"
#include "platform/bytes.h"

namespace kl {

namespace {

// Nodes a batch keeps in memory per file before it lets them go.
constexpr size_t kCacheLimit = 256u * 1024 * 1024;
// Node memory kept for the next batch when one ends.
constexpr size_t kKeptMemory = 32u * 1024 * 1024;
// The nodes of all the files one batch leaves for the next, at most.
constexpr size_t kKeptFilesLimit = 256u * 1024 * 1024;

// The key as the tree stores it: exactly k bytes, the first of given, padded when it is
// shorter (in padded, which holds the bytes of the result then).
std::string_view exactKey(std::string_view given, int k, std::string& padded) {
  size_t length = static_cast<size_t>(indexGeometry(k).keyLength);
  if (given.size() >= length) return given.substr(0, length);
  padded = padText(given, length);
  return padded;
}

// Two file names alike. Names are short and a walk compares one on every step, so they are
// compared four or eight bytes at a time in place rather than through a call.
template <typename Word>
inline bool sameWord(const char* a, const char* b) {
  Word x, y;
  std::memcpy(&x, a, sizeof x);
  std::memcpy(&y, b, sizeof y);
  return x == y;
}
inline bool sameName(std::string_view a, std::string_view b) {
  size_t n = a.size();
  if (n != b.size()) return false;
  const char *x = a.data(), *y = b.data();
  // The first bytes and the last (which may overlap them) cover names of up to 16.
  if (n < 4) return a == b;
  if (n < 8) return sameWord<uint32_t>(x, y) && sameWord<uint32_t>(x + n - 4, y + n - 4);
  if (n <= 16) return sameWord<uint64_t>(x, y) && sameWord<uint64_t>(x + n - 8, y + n - 8);
  return a == b;
}

}  // namespace

// The file an operation works on: the batch's open copy, or one opened for this
// operation alone. Empty when a read finds no file.
class IndexStore::Lease {
 public:
  // mustExist: a change that never creates the file (a delete).
  Lease(IndexStore& owner, std::string_view file, int k, bool write, bool mustExist = false) : owner_(owner) {
    owner.settleAnchor();
    if (owner.batchDepth_ > 0) {
      // The file of a recent call is held already, for reading at least.
      file_ = owner.recentFile(file, k);
      if (!file_ || (write && !owner.recent_[owner.lastRecent_].writeLocked)) owner.lockForBatch(file, write);
      if (!file_) file_ = owner.openInBatch(file, k, write, mustExist);
      if (write) owner.recent_[owner.lastRecent_].writeLocked = true;
      if (file_ && write) {
        file_->makeWritable();
        file_->deferCounts(owner.exclusiveDepth_ > 0);
      }
      return;
    }
    access_.emplace(owner.locks_, formPathOfFile(file), write ? FormAccessKind::Write : FormAccessKind::Read);
    if ((!write || mustExist) && !owner.files_.exists(file)) return;
    own_ = std::make_unique<IndexFile>(owner.files_, std::string(file), k, write, &owner.memory_);
    file_ = own_.get();
  }

  IndexFile* get() const { return file_; }

  // After a failed write the memory may be ahead of the disk: read afresh next time.
  void forget() {
    if (!own_ && file_) owner_.forget(file_->name());
    file_ = nullptr;
  }

  void finished() {
    if (!own_ && file_ && file_->trimCache(kCacheLimit)) owner_.nodeBytes_ = nullptr;
  }

 private:
  IndexStore& owner_;
  std::optional<FormAccess> access_;  // outside a batch: this operation's lock
  std::unique_ptr<IndexFile> own_;
  IndexFile* file_ = nullptr;
};

IndexStore::IndexStore(FileSystem& files, StorageReport& report, FormLocks* locks)
    : files_(files), report_(report), locks_(locks), memory_(kKeptMemory) {}

// A batch holds the lock of each form it touches from the first touch to its end: one
// lock for the whole batch, however many nodes it reads. A write lease takes the write
// lock once, in addition to the read lock.
void IndexStore::lockForBatch(std::string_view file, bool write) {
  if (!locks_) return;
  std::string path = upperCase(formPathOfFile(file));
  if (path.empty()) return;
  BatchForm& held = batchForms_[path];
  if (held.write || (held.read && !write)) return;
  auto access = std::make_unique<FormAccess>(locks_, path, write ? FormAccessKind::Write : FormAccessKind::Read);
  // The nodes the last batch left are taken back only after this lock is granted, when its
  // generation shows no other terminal changed the form (takeKept); the cursor walks on to
  // its next entry through the nodes as they are now.
  (write ? held.write : held.read) = std::move(access);
}

// The batch's copy of the file, opened now when it has none.
IndexFile* IndexStore::openInBatch(std::string_view file, int k, bool write, bool mustExist) {
  int keyLength = indexGeometry(k).keyLength;
  std::string key = upperCase(file);
  auto it = open_.find(key);
  IndexFile* f = nullptr;
  if (it != open_.end() && it->second.file->keyLength() == keyLength) {
    f = it->second.file.get();
  } else if (it == open_.end() && (f = takeKept(file, key, keyLength))) {
    // The last batch's copy, unchanged since.
  } else {
    std::optional<FileState> state = files_.fileState(file);
    if ((!write || mustExist) && !state && !files_.exists(file)) return nullptr;
    if (it != open_.end()) {
      // Named with another key length: the copy open so far goes, with what it held back.
      forgetRecent();
      it->second.file->writeCounts();
    }
    auto opened = std::make_unique<IndexFile>(files_, std::string(file), k, write, &memory_);
    f = opened.get();
    open_[key] = OpenFile{std::move(opened), state};
  }
  lastRecent_ = nextRecent_++ % recent_.size();
  Recent& r = recent_[lastRecent_];
  r.name = file;
  r.k = k;
  r.file = f;
  r.writeLocked = false;
  return f;
}

IndexFile* IndexStore::recentFile(std::string_view file, int k) {
  auto matches = [&](const Recent& r) { return r.file && r.k == k && sameName(r.name, file); };
  // The file of the last call first: a walk names one file again and again.
  if (matches(recent_[lastRecent_])) return recent_[lastRecent_].file;
  for (size_t i = 0; i < recent_.size(); ++i) {
    if (matches(recent_[i])) {
      lastRecent_ = i;
      return recent_[i].file;
    }
  }
  return nullptr;
}

void IndexStore::forgetRecent() {
  for (Recent& r : recent_) r.file = nullptr;
}

IndexStore::~IndexStore() = default;

void IndexStore::beginBatch(bool exclusive) {
  ++batchDepth_;
  if (exclusive) ++exclusiveDepth_;
}

void IndexStore::endBatch(bool exclusive) {
  if (batchDepth_ == 0) return;
  settleAnchor();
  std::exception_ptr failure;
  if (exclusive && exclusiveDepth_ > 0 && --exclusiveDepth_ == 0) failure = writeHeldCounts();
  if (--batchDepth_ == 0) {
    batchForms_.clear();  // the batch's locks go with it; the write locks move the generation on
    if (failure)
      closeOpenFiles();  // the counts not written differ from the disk's
    else
      keepOpenFiles();
  }
  if (failure) std::rethrow_exception(failure);
}

// Every file gets its try; the first failure is returned after the last.
std::exception_ptr IndexStore::writeHeldCounts() {
  std::exception_ptr failure;
  for (auto& [name, open] : open_) {
    IndexFile* f = open.file.get();
    try {
      f->writeCounts();
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
    // Not written, they differ from the disk's, so the next change writes them.
    f->deferCounts(false);
  }
  return failure;
}

void IndexStore::closeOpenFiles() {
  open_.clear();
  kept_.clear();
  forgetRecent();
}

// At the end of a batch, its locks given back: what the next batch may take back, as long
// as the nodes of all of them stay within the limit.
void IndexStore::keepOpenFiles() {
  forgetRecent();
  kept_.clear();
  std::optional<uint64_t> changes = files_.changeCount();
  size_t bytes = 0;
  for (auto& [key, open] : open_) {
    const IndexFile& f = *open.file;
    if (!changes || !open.state || !f.settled() || bytes + f.cachedBytes() > kKeptFilesLimit) continue;
    bytes += f.cachedBytes();
    std::optional<uint64_t> generation = formGeneration(f.name());
    kept_[key] = Kept{std::move(open), *changes, generation};
  }
  open_.clear();
}

// The kept copy of the file when nothing can have changed it since it was kept (the
// batch's lock of its form taken already); otherwise nothing, and the copy goes.
IndexFile* IndexStore::takeKept(std::string_view file, const std::string& key, int keyLength) {
  auto it = kept_.find(key);
  if (it == kept_.end()) return nullptr;
  Kept kept = std::move(it->second);
  kept_.erase(it);
  if (kept.open.file->keyLength() != keyLength || files_.changeCount() != kept.changeCount ||
      formGeneration(file) != kept.generation || files_.fileState(file) != kept.open.state)
    return nullptr;
  IndexFile* f = kept.open.file.get();
  open_[key] = std::move(kept.open);
  return f;
}

std::optional<uint64_t> IndexStore::formGeneration(std::string_view file) {
  std::string path = formPathOfFile(file);
  if (!locks_ || path.empty()) return std::nullopt;
  return FormLocks::generation(locks_->form(path));
}

void IndexStore::forgetOpenFiles() {
  settleAnchor();
  std::exception_ptr failure = writeHeldCounts();
  closeOpenFiles();
  if (failure) std::rethrow_exception(failure);
}

void IndexStore::forget(std::string_view file) {
  settleAnchor();
  std::string key = upperCase(file);
  open_.erase(key);
  kept_.erase(key);
  forgetRecent();
}

template <typename Change>
bool IndexStore::changeIndex(std::string_view file, int k, bool mustExist, Change change) {
  std::optional<Lease> lease;
  try {
    lease.emplace(*this, file, k, true, mustExist);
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
  settleAnchor();
  // The walks change the anchor only once they have found their place.
  saved_.levels = cursor_.levels;
  saved_.direction = cursor_.direction;
  saved_.delivered = cursor_.delivered;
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
    cursor_.levels = saved_.levels;
    cursor_.direction = saved_.direction;
    cursor_.delivered = saved_.delivered;
    keyInNode_ = nullptr;
    report_.inconsistentIndex(file);
    return 0;
  }
}

void IndexStore::insert(std::string_view file, int k, std::string_view keyAndRecord, char keyClass, bool appended) {
  std::string padded;
  std::string_view key = exactKey(keyAndRecord, k, padded);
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
  std::string padded;
  std::string_view exact = exactKey(key, k, padded);
  bool done = changeIndex(file, k, true, [&](IndexFile& f) { return removeKey(f, exact, recordNumber, keyClass); });
  if (!done) report_.inconsistentIndex(file);
}

std::optional<IndexHeader> IndexStore::indexHeader(std::string_view file, int k) {
  try {
    Lease lease(*this, file, k, false);
    if (!lease.get()) return std::nullopt;
    return lease.get()->header();
  } catch (const IndexDamaged&) {
    return std::nullopt;
  }
}

void IndexStore::removeIndexFile(std::string_view file) {
  forget(file);
  files_.removeIfExists(file);
}

// The anchor (index_cursor.h) follows every move of the cursor; it is used only when
// another terminal changed the form in between, so one terminal alone walks as before.
uint64_t IndexStore::changesElsewhere(std::string_view file) {
  if (!locks_) return 0;
  if (!anchorForm_ || !sameName(anchorFile_, file)) {
    std::string path = formPathOfFile(file);
    if (path.empty()) return 0;
    anchorForm_ = locks_->form(path);
    anchorFile_ = file;
  }
  return FormLocks::changesElsewhere(anchorForm_);
}

bool IndexStore::anchorStale(std::string_view file) {
  const IndexCursor::Anchor& a = cursor_.anchor;
  if (a.kind == IndexCursor::Anchor::Kind::None || a.keyClass == 0 || !sameName(a.file, file)) return false;
  return changesElsewhere(file) != a.seen;
}

void IndexStore::placeAgainIfChanged(IndexFile& f, std::string_view file, int k, bool forward) {
  if (anchorStale(file)) placeAgain(f, cursor_, k, forward);
}

void IndexStore::anchor(IndexFile& f, std::string_view file, IndexCursor::Anchor::Kind kind, char keyClass,
                        int32_t record) {
  using Kind = IndexCursor::Anchor::Kind;
  // In a batch the node stays as it is until the next operation (anchorInNode); the key is
  // read before anything changes, so that damage met reading it leaves the anchor as it was.
  std::string_view key = kind == Kind::On && batchDepth_ == 0 ? keyAtCursor(f, cursor_) : std::string_view{};
  IndexCursor::Anchor& a = cursor_.anchor;
  a.kind = kind;
  if (!sameName(a.file, file)) a.file = file;
  a.keyClass = keyClass == 0 ? 0 : keyClass == 'N' ? 'N' : 'T';
  a.seen = changesElsewhere(file);
  keyInNode_ = nullptr;
  if (kind == Kind::On) {
    a.record = record;
    if (batchDepth_ > 0)
      keepNodeAtCursor(f);
    else
      a.key = key;
  }
}

// The anchor of a step inside a node: on the entry delivered, its key left where it lies.
// The node stays in memory and unchanged until this object's next operation, which reads
// the key first (settleAnchor): a walk copies no key per step.
// sameWalk: the step went on with the walk anchored so (walkingInNode before it), whose file
// and count of changes elsewhere stand.
void IndexStore::anchorInNode(IndexFile& f, std::string_view file, int32_t record, bool sameWalk) {
  IndexCursor::Anchor& a = cursor_.anchor;
  if (!sameWalk) {
    if (!sameName(a.file, file)) a.file = file;
    a.seen = changesElsewhere(file);
  }
  a.kind = IndexCursor::Anchor::Kind::On;
  a.record = record;
  keepNodeAtCursor(f);
}

// The anchor's key waits in the node the cursor stands in, which is the batch's file f's,
// as named by the call just made.
void IndexStore::keepNodeAtCursor(IndexFile& f) {
  keyInNode_ = &f;
  keyInNodeRecent_ = lastRecent_;
  const IndexCursor::Level& l = cursor_.levels.back();
  nodeBytes_ = f.inMemory(l.node);
  nodeShape_ = l.duplicate ? &f.duplicateShape() : &f.keyShape();
  nodeDataAt_ = l.duplicate ? 0 : f.keyLength();
}

// A step of the walk whose anchor waits in its node (file named as that walk named it):
// nobody can have changed the form since that walk's last step.
bool IndexStore::walkingInNode(std::string_view file, int k) const {
  const Recent& r = recent_[keyInNodeRecent_];
  return keyInNode_ && r.file == keyInNode_ && r.k == k && sameName(r.name, file);
}

// The key of the entry the anchor stands on, where it lies in its node while it waits there.
std::string_view IndexStore::anchorKey() {
  if (!keyInNode_) return cursor_.anchor.key;
  try {
    return keyAtCursor(*keyInNode_, cursor_);
  } catch (const IndexDamaged&) {
    settleAnchor();  // which gives the anchor up as well
    return {};
  }
}

void IndexStore::settleAnchor() {
  if (!keyInNode_) return;
  IndexFile& f = *keyInNode_;
  keyInNode_ = nullptr;
  readAnchorKey(f);
}

// False when the node is damaged there.
bool IndexStore::readAnchorKey(IndexFile& f) {
  try {
    cursor_.anchor.key = keyAtCursor(f, cursor_);
    return true;
  } catch (const IndexDamaged&) {
    cursor_.anchor.keyClass = 0;  // its place cannot be found again
    return false;
  }
}

const IndexCursor& IndexStore::cursor() {
  if (keyInNode_ && !readAnchorKey(*keyInNode_)) keyInNode_ = nullptr;
  return cursor_;
}

void IndexStore::rewindIndex(std::string_view file, int k, char keyClass) {
  walkIndex(file, k, [&](IndexFile& f) {
    placeAtStart(f, cursor_);
    anchor(f, file, IndexCursor::Anchor::Kind::Start, keyClass);
    return 0;
  });
}

void IndexStore::windToEnd(std::string_view file, int k, char keyClass) {
  walkIndex(file, k, [&](IndexFile& f) {
    placeAtEnd(f, cursor_);
    anchor(f, file, IndexCursor::Anchor::Kind::End, keyClass);
    return 0;
  });
}

// One step of a walk: from the cursor's place, found again when another terminal changed
// the form since the last step; the anchor then moves to the entry delivered, or to the
// edge the walk ran out at (SameKey stays in its group, on its last entry).
int32_t IndexStore::step(std::string_view file, int k, bool forward, WalkMode mode, bool firstCall) {
  using Kind = IndexCursor::Anchor::Kind;
  // Most steps of a walk in a batch stay in the node the cursor stands in, which the batch
  // holds in memory, under the lock the batch took when it first read the file.
  // A step after such a step needs no look at the anchor: nobody can have changed the form
  // in between.
  int direction = forward ? 1 : -1;
  bool inNode = walkingInNode(file, k);
  bool triedInNode = false;
  if (inNode && nodeBytes_ && cursor_.direction == direction) {
    // The node at hand: the step reads the entries it passes and nothing else.
    IndexCursor::Level& l = cursor_.levels.back();
    if (mayStayInNode(mode, firstCall, l)) {
      bool moved = false;
      int32_t r =
          stepFromNode(*keyInNode_, cursor_, NodeView(nodeBytes_, *nodeShape_), nodeDataAt_, direction, mode, moved);
      if (r > 0) {
        ++cursor_.delivered;
        cursor_.anchor.record = r;
        if (moved) keepNodeAtCursor(*keyInNode_);
        return r;
      }
    }
    triedInNode = true;
  }
  if (batchDepth_ > 0 && !triedInNode)
    if (IndexFile* f = recentFile(file, k); f && (inNode || !anchorStale(file))) {
      if (int32_t r = stepWithinNode(*f, cursor_, forward, mode, firstCall)) {
        anchorInNode(*f, file, r, inNode);
        return r;
      }
      triedInNode = true;
    }
  return walkIndex(file, k, [&](IndexFile& f) {
    if (!triedInNode) placeAgainIfChanged(f, file, k, forward);
    int32_t r = triedInNode ? moveBetweenNodes(f, cursor_, forward, mode, firstCall)
                            : moveCursor(f, cursor_, forward, mode, firstCall);
    char keyClass = cursor_.anchor.keyClass;
    if (r && batchDepth_ > 0)
      anchorInNode(f, file, r, inNode);
    else if (r)
      anchor(f, file, Kind::On, keyClass, r);
    else if (mode != WalkMode::SameKey)
      anchor(f, file, forward ? Kind::End : Kind::Start, keyClass);
    return r;
  });
}

int32_t IndexStore::nextEntry(std::string_view file, int k, std::string_view mode, bool firstCall) {
  return step(file, k, true, walkMode(mode), firstCall);
}

int32_t IndexStore::previousEntry(std::string_view file, int k, std::string_view mode, bool firstCall) {
  return step(file, k, false, walkMode(mode), firstCall);
}

void IndexStore::stepForward(std::string_view file, int k, std::string_view mode) { nextEntry(file, k, mode, false); }

// The next match (state 2) is the entry after the cursor when it matches: one step of a
// walk, with the walk's ways of staying in the node at hand.
int32_t IndexStore::searchKey(std::string_view file, int k, std::string_view value, int state, char matchClass) {
  KeyTarget target(value, k, matchClass);
  char keyClass = matchClass == 'N' ? 'N' : 'T';
  if (state == 2) {
    int32_t r = step(file, k, true, WalkMode::Every, false);
    cursor_.anchor.keyClass = keyClass;
    return r && target(anchorKey()) == 0 ? r : 0;
  }
  return walkIndex(file, k, [&](IndexFile& f) {
    placeBefore(f, cursor_, target, false);
    // Placed for the step forward below, which then stays in the leaf when it can; it
    // counts its delivery from zero all the same.
    cursor_.direction = 1;
    int32_t r = moveCursor(f, cursor_, true, WalkMode::Every, false);
    using Kind = IndexCursor::Anchor::Kind;
    if (r)
      anchor(f, file, Kind::On, keyClass, r);
    else
      anchor(f, file, Kind::End, keyClass);
    return r && target(keyAtCursor(f, cursor_)) == 0 ? r : 0;
  });
}

bool IndexStore::nextMatchIsNone(std::string_view file, int k, std::string_view value, char matchClass) const {
  if (!walkingInNode(file, k) || !nodeBytes_ || cursor_.levels.empty()) return false;
  const IndexCursor::Level& l = cursor_.levels.back();
  if (l.duplicate || l.position % 2 == 0) return false;
  NodeView v(nodeBytes_, *nodeShape_);
  int i = (l.position + 1) / 2, next = i + 1;
  // liveEntry refuses a group's entry too.
  if (next > v.count() || v.child(i) != 0 || !liveEntry(false, v.flag(next), v.number(next, nodeDataAt_))) return false;
  return KeyTarget(value, k, matchClass)(v.key(next, nodeDataAt_)) != 0;
}

void IndexStore::seekKey(std::string_view file, int k, std::string_view value, char keyClass, bool pastEqual) {
  KeyTarget target(value, k, keyClass == 'N' ? 'N' : 'E');
  walkIndex(file, k, [&](IndexFile& f) {
    placeBefore(f, cursor_, target, pastEqual);
    anchor(f, file, IndexCursor::Anchor::Kind::Before, keyClass == 'N' ? 'N' : 'T');
    cursor_.anchor.key = value;
    cursor_.anchor.pastEqual = pastEqual;
    return 0;
  });
}

void IndexStore::buildIndex(std::string_view base, int recordLength, int k, int fieldOffset, int fieldNumber,
                            std::string_view fieldName, char keyClass) {
  IndexedField field{base, recordLength, k, fieldOffset, fieldNumber, fieldName, keyClass};
  forget(indexFileName(base, fieldNumber));
  buildIndexFile(files_, report_, field);
}

}  // namespace kl

namespace kl {

IndexBatch::IndexBatch(IndexStore& indexes, BatchAccess access)
    : indexes_(indexes), exclusive_(access == BatchAccess::Exclusive) {
  indexes_.beginBatch(exclusive_);
}

IndexBatch::~IndexBatch() {
  try {
    finish();
  } catch (...) {
    // A destructor cannot raise: whatever stopped the write, the counts stay as the disk
    // holds them, as after a crash, and the next pack recounts them.
  }
}

void IndexBatch::finish() {
  if (!open_) return;
  open_ = false;
  indexes_.endBatch(exclusive_);
}

}  // namespace kl
