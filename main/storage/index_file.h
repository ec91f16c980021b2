#pragma once
// One index file opened for an operation, or for a whole batch of them. Nodes are read
// in runs and kept in memory; what an operation changes is written when it commits (one
// write per run of neighbouring nodes, then the header), so the file on disk is complete
// after every operation, and a batch that keeps the file open reads each node only once.
//
// The header's counts (live and deleted entries) may be held back while the file's user
// holds it exclusively: a commit then writes the header only when lastNode moves, since
// the nodes need it, and the counts follow with the next such write or writeCounts(). The
// tree on disk stays complete; only the counts lag, and a pack recounts them.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "main/storage/index_format.h"
#include "main/storage/node_memory.h"
#include "platform/file_system.h"

namespace kl {

// Raised inside the index code when a file cannot be a tree this system wrote: a
// pointer past the last node, a path deeper than any real tree. The operation that met
// it is abandoned and leaves the file as it was.
struct IndexDamaged {};

class IndexFile {
 public:
  // writable: opened for reading and writing (a missing file is created empty);
  // otherwise the file must exist. memory: where node memory comes from and goes back to
  // (none, or blocks too small for a run of these nodes: memory of the file's own).
  IndexFile(FileSystem& files, std::string name, int keyLength, bool writable, NodeMemory* memory = nullptr);
  ~IndexFile();
  IndexFile(const IndexFile&) = delete;
  IndexFile& operator=(const IndexFile&) = delete;

  const std::string& name() const { return name_; }
  const IndexGeometry& geometry() const { return geometry_; }
  int keyLength() const { return geometry_.keyLength; }
  const NodeShape& keyShape() const { return keyShape_; }
  const NodeShape& duplicateShape() const { return duplicateShape_; }
  bool writable() const { return writable_; }
  void makeWritable();

  const IndexHeader& header() const { return header_; }
  IndexHeader& changeHeader();
  // Holds the counts back from here on (or no longer; the caller writes them first).
  void deferCounts(bool on) { deferCounts_ = on; }
  // Writes the counts held back, if any.
  void writeCounts();

  // Node n read as the given kind; its bytes stay where they are for the whole operation.
  NodeView view(int32_t n, const NodeShape& shape) { return {node(n), shape}; }
  NodeEdit change(int32_t n, const NodeShape& shape) { return {edit(n), shape}; }
  NodeView keyNode(int32_t n) { return view(n, keyShape_); }
  NodeView duplicateNode(int32_t n) { return view(n, duplicateShape_); }
  NodeEdit editKeyNode(int32_t n) { return change(n, keyShape_); }
  NodeEdit editDuplicateNode(int32_t n) { return change(n, duplicateShape_); }
  // A new node lastNode + 1 of B zero bytes.
  int32_t addNode();
  // Node n's bytes when they are in memory already, else nothing (nor a read).
  const char* inMemory(int32_t n) const { return n > 0 && n <= header_.lastNode && isLoaded(n) ? at(n) : nullptr; }
  // Asks the processor for the first bytes of node n (all of it by default) when they are
  // in memory; a hint only.
  void prefetch(int32_t n, int bytes = 0) const {
    const char* at = inMemory(n);
    if (!at) return;
    int end = bytes > 0 && bytes < geometry_.nodeSize ? bytes : geometry_.nodeSize;
    for (int line = 0; line < end + 63; line += 64) {
      __builtin_prefetch(at + line);
      // A loop of prefetches alone has no effect the compiler must keep, and g++ removes it
      // whole; this empty statement is one it must keep.
      asm volatile("");
    }
  }

  // Ends an operation: writes what it changed (unless writes are held) or forgets it.
  void commit();
  void rollback();
  // While held, committed changes stay in memory until flush(): for building a file
  // from scratch, where no reader can see it before it is complete.
  void holdWrites() { holding_ = true; }
  void flush();
  // Nothing changed is waiting to be written or undone: the memory matches the disk.
  bool settled() const { return pending_.empty() && originals_.empty() && !holding_; }
  size_t cachedBytes() const { return cachedBytes_; }
  // Frees the nodes kept in memory when they take more than the limit; whether it did.
  bool trimCache(size_t limitBytes) {
    if (cachedBytes_ <= limitBytes) return false;
    dropCache();
    return true;
  }

 private:
  const char* node(int32_t n) {
    if (n < 0 || n > header_.lastNode) throw IndexDamaged{};
    return isLoaded(n) ? at(n) : loadNode(n);
  }
  // Whether node n's bytes are in memory: a bit per node, so that asking costs no miss of
  // the processor's cache even for a file of many nodes.
  bool isLoaded(int32_t n) const {
    size_t i = static_cast<size_t>(n);
    return i / 64 < loaded_.size() && (loaded_[i / 64] >> (i % 64) & 1);
  }
  void setLoaded(int32_t n, bool on);
  // Where node n lies in memory; its run must have memory.
  char* at(int32_t n) const {
    uint32_t i = static_cast<uint32_t>(n), mask = static_cast<uint32_t>(nodesPerRun_ - 1);
    return runs_[i >> runShift_] + static_cast<size_t>(i & mask) * static_cast<size_t>(geometry_.nodeSize);
  }
  const char* loadNode(int32_t n);
  char* edit(int32_t n);
  char* slot(int32_t n);  // the memory of node n, allocated on first use
  void load(int32_t n);
  void writeNodes();
  void writeHeader();
  void undoWrites(const IndexHeader& before, size_t written);
  void putHeader(const IndexHeader& h);
  void dropCache();
  void releaseRuns();
  void forgetOriginals();

  FileSystem& files_;
  std::string name_;
  IndexGeometry geometry_;
  NodeShape keyShape_, duplicateShape_;
  bool writable_;
  std::unique_ptr<File> file_;
  IndexHeader header_, committedHeader_;
  IndexHeader diskHeader_;  // as the file holds it
  bool deferCounts_ = false;
  bool holding_ = false;

  std::unique_ptr<NodeMemory> ownMemory_;
  NodeMemory* memory_;
  int runShift_;
  int32_t nodesPerRun_;  // 1 << runShift_
  size_t runBytes_;
  std::vector<char*> runs_;  // runs of nodes, blocks of memory_; their addresses never move
  size_t cachedBytes_ = 0;
  std::vector<uint64_t> loaded_;    // per node a bit: its bytes are in memory
  std::vector<uint8_t> unwritten_;  // per node: memory is ahead of the disk
  std::vector<int32_t> pending_;    // the nodes marked unwritten
  // The nodes this operation changed, as they were: their bytes lie one after another in
  // originalBytes_, whose memory serves every operation of a batch.
  struct Original {
    int32_t node;
    bool added;  // a node the operation added: it has no bytes before
    bool wasUnwritten;
    size_t at;  // where its bytes lie in originalBytes_
  };
  std::vector<Original> originals_;
  std::vector<char> originalBytes_;
  const char* originalOf(const Original& o) const { return originalBytes_.data() + o.at; }
  std::string writeBuffer_;  // the new nodes of a commit, written together
};

}  // namespace kl
