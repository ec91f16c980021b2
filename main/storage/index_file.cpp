#include "main/storage/index_file.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "platform/run_time_error.h"

namespace kl {

namespace {
constexpr size_t kWriteBytes = 1024 * 1024;
}  // namespace

IndexFile::IndexFile(FileSystem& files, std::string name, int keyLength, bool writable, NodeMemory* memory)
    : files_(files),
      name_(std::move(name)),
      geometry_(indexGeometry(keyLength)),
      keyShape_(keyNodeShape(geometry_)),
      duplicateShape_(duplicateNodeShape(geometry_)),
      writable_(writable),
      file_(files.open(name_, writable ? OpenMode::ReadWrite : OpenMode::Read)),
      memory_(memory) {
  // A run is read with one read and kept in one block of memory. Its number of nodes is a
  // power of two, so that finding a node in memory (which every step of a walk does) costs a
  // shift rather than a division.
  size_t b = static_cast<size_t>(geometry_.nodeSize);
  runShift_ = static_cast<int>(std::bit_width(std::max<size_t>(1, NodeMemory::kBlockBytes / b))) - 1;
  nodesPerRun_ = int32_t(1) << runShift_;
  runBytes_ = static_cast<size_t>(nodesPerRun_) * b;
  if (!memory_ || runBytes_ > memory_->blockBytes()) {
    ownMemory_ = std::make_unique<NodeMemory>(0, runBytes_);
    memory_ = ownMemory_.get();
  }
  uint64_t size = file_->size();
  header_ = parseIndexHeader(file_->readAt(0, 12));
  // A new or header-only file reads as an empty node 0; otherwise every node up to
  // lastNode must at least begin inside the file.
  if (header_.lastNode < 0 || (size > 0 && nodePosition(geometry_, header_.lastNode) > size)) throw IndexDamaged{};
  committedHeader_ = diskHeader_ = header_;
}

IndexFile::~IndexFile() { releaseRuns(); }

void IndexFile::releaseRuns() {
  for (char* run : runs_) memory_->give(run);
  runs_.clear();
  cachedBytes_ = 0;
}

void IndexFile::makeWritable() {
  if (writable_) return;
  file_ = files_.open(name_, OpenMode::ReadWrite);
  writable_ = true;
}

IndexHeader& IndexFile::changeHeader() { return header_; }

char* IndexFile::slot(int32_t n) {
  size_t run = static_cast<size_t>(n) >> runShift_;
  if (run >= runs_.size()) runs_.resize(run + 1);
  if (!runs_[run]) {
    // Each node is filled as it is loaded or added.
    runs_[run] = memory_->take();
    cachedBytes_ += runBytes_;
  }
  size_t i = static_cast<size_t>(n);
  if (unwritten_.size() <= i) {
    size_t grow = std::max<size_t>(i + 1, unwritten_.size() * 2);
    unwritten_.resize(grow, 0);
    loaded_.resize((grow + 63) / 64, 0);
  }
  return at(n);
}

void IndexFile::setLoaded(int32_t n, bool on) {
  size_t i = static_cast<size_t>(n);
  uint64_t bit = uint64_t(1) << (i % 64);
  loaded_[i / 64] = on ? loaded_[i / 64] | bit : loaded_[i / 64] & ~bit;
}

void IndexFile::load(int32_t n) {
  // Read the whole run around n that the disk holds, straight into place; nodes already in
  // memory stay.
  int32_t first = n - n % nodesPerRun_;
  int32_t last = std::min<int32_t>(first + nodesPerRun_ - 1, committedHeader_.lastNode);
  if (last < n) last = n;
  size_t b = static_cast<size_t>(geometry_.nodeSize);
  slot(last);  // the run's memory, and room for the last node in loaded_
  for (int32_t m = first; m <= last;) {
    if (isLoaded(m)) {
      ++m;
      continue;
    }
    int32_t end = m;
    while (end < last && !isLoaded(end + 1)) ++end;
    char* bytes = at(m);  // the nodes of a run lie one after another
    size_t want = static_cast<size_t>(end - m + 1) * b;
    size_t got = file_->readInto(nodePosition(geometry_, m), bytes, want);
    std::memset(bytes + got, 0, want - got);
    for (; m <= end; ++m) setLoaded(m, true);
  }
}

const char* IndexFile::loadNode(int32_t n) {
  char* bytes = slot(n);
  if (!isLoaded(n)) load(n);
  return bytes;
}

char* IndexFile::edit(int32_t n) {
  char* bytes = const_cast<char*>(node(n));
  auto seen = std::find_if(originals_.begin(), originals_.end(), [n](const Original& o) { return o.node == n; });
  if (seen == originals_.end()) {
    bool was = unwritten_[static_cast<size_t>(n)];
    originals_.push_back({n, false, was, originalBytes_.size()});
    originalBytes_.insert(originalBytes_.end(), bytes, bytes + geometry_.nodeSize);
    if (!was) pending_.push_back(n);
    unwritten_[static_cast<size_t>(n)] = 1;
  }
  return bytes;
}

int32_t IndexFile::addNode() {
  if (header_.lastNode == std::numeric_limits<int32_t>::max()) throw IndexDamaged{};
  int32_t n = ++changeHeader().lastNode;
  std::memset(slot(n), 0, static_cast<size_t>(geometry_.nodeSize));
  setLoaded(n, true);
  originals_.push_back({n, true, false, 0});
  unwritten_[static_cast<size_t>(n)] = 1;
  pending_.push_back(n);
  return n;
}

void IndexFile::commit() {
  if (holding_) {
    forgetOriginals();
    return;
  }
  makeWritable();
  // New nodes first: nothing points at them yet. Then, when there are any, the header,
  // so lastNode covers them before a node refers to them; then the changed nodes in the
  // order they were changed (a split's parent before the half it cut down), and the
  // header last when no node was added.
  const IndexHeader before = committedHeader_;
  size_t b = static_cast<size_t>(geometry_.nodeSize);
  size_t written = 0;  // changed nodes that reached the disk
  try {
    writeBuffer_.clear();
    int32_t firstFresh = -1;
    for (const Original& o : originals_) {
      if (!o.added) continue;
      if (firstFresh < 0) firstFresh = o.node;
      writeBuffer_.append(slot(o.node), b);  // added one after another, so they are neighbours
    }
    if (firstFresh >= 0) {
      file_->writeAt(nodePosition(geometry_, firstFresh), writeBuffer_);
      writeHeader();
    }
    for (const Original& o : originals_) {
      if (o.added) continue;
      file_->writeAt(nodePosition(geometry_, o.node), std::string_view(slot(o.node), b));
      ++written;
    }
    writeHeader();
  } catch (const RunTimeError&) {
    undoWrites(before, written);
    throw;
  }
  for (const Original& o : originals_) unwritten_[static_cast<size_t>(o.node)] = 0;
  pending_.clear();
  forgetOriginals();
}

void IndexFile::forgetOriginals() {
  originals_.clear();
  originalBytes_.clear();
}

// A write that failed half way (a full disk) must not leave half an operation: the nodes
// already written get their old bytes back, which needs no new room on the disk.
void IndexFile::undoWrites(const IndexHeader& before, size_t written) {
  try {
    size_t b = static_cast<size_t>(geometry_.nodeSize);
    for (const Original& o : originals_) {
      if (o.added) continue;
      if (written == 0) break;
      --written;
      file_->writeAt(nodePosition(geometry_, o.node), std::string_view(originalOf(o), b));
    }
    putHeader(before);
  } catch (const RunTimeError&) {
    // The disk refuses even that: the index needs a pack, as after a crash.
  }
  committedHeader_ = before;
  rollback();
}

void IndexFile::writeHeader() {
  bool shapeMoved = header_.lastNode != diskHeader_.lastNode;
  bool countsMoved =
      header_.liveEntries != diskHeader_.liveEntries || header_.deletedEntries != diskHeader_.deletedEntries;
  if (shapeMoved || (countsMoved && !deferCounts_)) putHeader(header_);
  committedHeader_ = header_;
}

void IndexFile::writeCounts() {
  const IndexHeader& h = committedHeader_;
  if (h.liveEntries != diskHeader_.liveEntries || h.deletedEntries != diskHeader_.deletedEntries) putHeader(h);
}

void IndexFile::putHeader(const IndexHeader& h) {
  file_->writeAt(0, indexHeaderBytes(h));
  diskHeader_ = h;
}

void IndexFile::rollback() {
  for (const Original& o : originals_) {
    size_t i = static_cast<size_t>(o.node);
    if (o.added) {
      setLoaded(o.node, false);
    } else {
      std::memcpy(slot(o.node), originalOf(o), static_cast<size_t>(geometry_.nodeSize));
    }
    unwritten_[i] = o.wasUnwritten;
  }
  std::erase_if(pending_, [this](int32_t n) { return !unwritten_[static_cast<size_t>(n)]; });
  forgetOriginals();
  header_ = committedHeader_;
}

void IndexFile::flush() {
  makeWritable();
  writeNodes();
  writeHeader();
}

void IndexFile::writeNodes() {
  if (pending_.empty()) return;
  // Highest first: new nodes reach the disk before the nodes that point to them.
  std::sort(pending_.begin(), pending_.end(), std::greater<>());
  pending_.erase(std::unique(pending_.begin(), pending_.end()), pending_.end());
  size_t b = static_cast<size_t>(geometry_.nodeSize);
  std::string run;
  size_t i = 0;
  while (i < pending_.size()) {
    size_t j = i;
    while (j + 1 < pending_.size() && pending_[j + 1] == pending_[j] - 1 && (j + 2 - i) * b <= kWriteBytes) ++j;
    run.clear();
    for (size_t m = j + 1; m-- > i;) run.append(slot(pending_[m]), b);
    file_->writeAt(nodePosition(geometry_, pending_[j]), run);
    for (size_t m = i; m <= j; ++m) unwritten_[static_cast<size_t>(pending_[m])] = 0;
    i = j + 1;
  }
  pending_.clear();
}

void IndexFile::dropCache() {
  if (!pending_.empty() || !originals_.empty()) return;
  releaseRuns();
  std::fill(loaded_.begin(), loaded_.end(), 0);
}

}  // namespace kl
