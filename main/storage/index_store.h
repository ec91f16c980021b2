#pragma once
// The index store: the index operations every part of the system uses, over the index
// files of the data directory, with the one traversal cursor they share.
//
// Every operation takes the index file name and the key length k. Outside a batch each
// one opens the file and closes it before it returns; inside a batch (IndexBatch) files
// stay open and their nodes stay in memory, written through on every change, so the
// file on disk is complete after every operation either way. While a batch is open,
// index files must change only through this object. What the user must hear of (damage,
// a build's progress) goes to the storage report.
//
// An exclusive batch is one whose caller holds the forms it changes so that nobody else
// reads or writes their files until it ends (an import, a procedure holding its forms
// alone). Its index changes leave the header's counts (live and deleted entries) in memory
// and write them once, at its end: each change then writes its nodes only, and the header
// too when the tree grows a node. A crash meanwhile leaves sound trees whose counts lag
// behind; the counts are advisory (they only decide whether a pack is worth doing), and
// the pack rebuilds them. Readers of the counts ask indexHeader, which answers from memory.
//
// What a batch keeps between operations (open files, nodes, headers) is valid only while
// nobody else writes the files: whoever may have done so since (another terminal, once a
// lock is granted) is seen by calling forgetOpenFiles(), which the batch's next operation
// answers by reading the files again.
//
// A batch's files and their nodes outlive it when nothing can have changed them before the
// next batch names them again. Each kind of writer is ruled out by its own sign: this
// program changed no file since (the file system's change count, which sees its writes
// through mappings too), the form's generation of the locks did not move (no other terminal
// wrote it, no write of this program ended), and the file on disk is in the state it was
// in when the batch opened it (a program that takes no locks, such as a restore, puts new
// files in place or writes with write calls). Otherwise the batch reads the file afresh,
// as it would anyway.
#include <array>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "main/storage/form_locks.h"
#include "main/storage/index_cursor.h"
#include "main/storage/index_file.h"
#include "main/storage/record_indexing.h"
#include "main/storage/storage_report.h"
#include "platform/file_system.h"

namespace kl {

// Record writes keep every index in step through the IndexMaintenance side.
class IndexStore : public IndexMaintenance {
 public:
  // locks: the forms' locks that every operation takes (per operation, or once per batch);
  // none for files that no other program uses meanwhile.
  IndexStore(FileSystem& files, StorageReport& report, FormLocks* locks = nullptr);
  ~IndexStore() override;
  IndexStore(const IndexStore&) = delete;
  IndexStore& operator=(const IndexStore&) = delete;

  // keyAndRecord: the k key bytes followed by the record number as a LONG. A new file
  // is created by the first insert.
  void insertKey(std::string_view file, int k, std::string_view keyAndRecord, char keyClass) override;
  // The same, for a record number above every record number in the index.
  void insertAppendedKey(std::string_view file, int k, std::string_view keyAndRecord, char keyClass) override;
  // Marks the entry deleted. A key or record number that is not there is reported as an
  // inconsistent index, and the file is left as it was. Every operation that meets a
  // damaged file reports the same.
  void deleteKey(std::string_view file, int k, std::string_view key, int32_t recordNumber, char keyClass) override;
  FormLocks* formLocks() override { return locks_; }
  // Creates base.<fieldNumber> afresh from the live records of base.DAT, reporting its
  // progress record by record.
  void buildIndex(std::string_view base, int recordLength, int k, int fieldOffset, int fieldNumber,
                  std::string_view fieldName, char keyClass);
  // Deletes an index file (pack, clearing a form) and forgets what a batch kept of it.
  void removeIndexFile(std::string_view file);

  // keyClass ('N' or 'T'; 0 unknown) lets the cursor find its place again after another
  // terminal's change (index_cursor.h); walks started without it go on through the nodes.
  void rewindIndex(std::string_view file, int k, char keyClass = 0);
  void windToEnd(std::string_view file, int k, char keyClass = 0);
  // mode " " every entry, "U" each key once, "D" further records of the current key.
  // The record number of the next (previous) live entry; 0 at the end.
  int32_t nextEntry(std::string_view file, int k, std::string_view mode, bool firstCall);
  int32_t previousEntry(std::string_view file, int k, std::string_view mode, bool firstCall);
  void stepForward(std::string_view file, int k, std::string_view mode);
  // state 1 a new search, 2 the next match. matchClass "T": the key starts with the text
  // (case and trailing blanks ignored); "E": equals it; "N": equals the DOUBLE in the 8
  // bytes of value. The record number of the match, 0 when there is none.
  int32_t searchKey(std::string_view file, int k, std::string_view value, int state, char matchClass);
  // Whether the next match (searchKey state 2) is sure to be none, seen without moving the
  // cursor: the entry after the one the last call stood on lies next to it in the node at
  // hand, is live, holds one record and does not match. False when that cannot be seen so.
  bool nextMatchIsNone(std::string_view file, int k, std::string_view value, char matchClass) const;
  // Places the cursor before the first key not less than value (pastEqual: greater),
  // so that nextEntry delivers it and previousEntry the key before.
  void seekKey(std::string_view file, int k, std::string_view value, char keyClass, bool pastEqual);

  // The header as it stands, with the counts an exclusive batch holds back; nothing when
  // the file is missing or its header impossible.
  std::optional<IndexHeader> indexHeader(std::string_view file, int k);

  // Callers that interleave walks over two indexes save and restore the cursor. Saving it
  // reads the anchor's key and changes nothing else, and putting back the cursor as it
  // stands is no move: a record loop whose body walked no index goes on in its node.
  const IndexCursor& cursor();
  void restoreCursor(const IndexCursor& c) {
    if (c == cursor_) return;
    cursor_ = c;
    keyInNode_ = nullptr;
  }

  void beginBatch(bool exclusive = false);
  // Ending the last exclusive level writes the counts it held back; a failure to write
  // them is raised after every file has had its try.
  void endBatch(bool exclusive = false);
  // Writes the counts held back and lets every file of the batch go; the batch goes on.
  void forgetOpenFiles();

 private:
  class Lease;
  template <typename Change>
  bool changeIndex(std::string_view file, int k, bool mustExist, Change change);
  IndexFile* openInBatch(std::string_view file, int k, bool write, bool mustExist);
  IndexFile* recentFile(std::string_view file, int k);
  void forgetRecent();
  void forget(std::string_view file);
  std::exception_ptr writeHeldCounts();
  void closeOpenFiles();
  void keepOpenFiles();
  IndexFile* takeKept(std::string_view file, const std::string& key, int keyLength);
  std::optional<uint64_t> formGeneration(std::string_view file);
  template <typename Walk>
  int32_t walkIndex(std::string_view file, int k, Walk walk);
  int32_t step(std::string_view file, int k, bool forward, WalkMode mode, bool firstCall);
  void insert(std::string_view file, int k, std::string_view keyAndRecord, char keyClass, bool appended);
  void lockForBatch(std::string_view file, bool write);
  uint64_t changesElsewhere(std::string_view file);
  // Another terminal changed the form since the cursor last moved in this file.
  bool anchorStale(std::string_view file);
  void placeAgainIfChanged(IndexFile& f, std::string_view file, int k, bool forward);
  void anchor(IndexFile& f, std::string_view file, IndexCursor::Anchor::Kind kind, char keyClass, int32_t record = 0);
  void anchorInNode(IndexFile& f, std::string_view file, int32_t record, bool sameWalk);
  void keepNodeAtCursor(IndexFile& f);
  bool walkingInNode(std::string_view file, int k) const;
  void settleAnchor();
  bool readAnchorKey(IndexFile& f);
  std::string_view anchorKey();

  FileSystem& files_;
  StorageReport& report_;
  FormLocks* locks_;
  // The locks a batch holds, by form, until it ends.
  struct BatchForm {
    std::unique_ptr<FormAccess> read;
    std::unique_ptr<FormAccess> write;
  };
  std::map<std::string, BatchForm> batchForms_;
  NodeMemory memory_;  // before the files, which hand their memory back to it
  IndexCursor cursor_;
  IndexCursor saved_;  // the cursor's place before a walk, put back when the walk meets damage
  // The file whose node the anchor's key is still to be read from (anchorInNode); none
  // when the anchor is complete. keyInNodeRecent_: the recent_ entry the walk named it by.
  IndexFile* keyInNode_ = nullptr;
  size_t keyInNodeRecent_ = 0;
  // Meanwhile the node's bytes, when in memory, for the next step inside it.
  const char* nodeBytes_ = nullptr;
  const NodeShape* nodeShape_ = nullptr;
  int nodeDataAt_ = 0;
  // The lock entry of the form whose index was walked last, by the file name walked.
  std::string anchorFile_;
  FormLocks::Form* anchorForm_ = nullptr;
  int batchDepth_ = 0;
  int exclusiveDepth_ = 0;
  // A file a batch opened, and its state on disk just before (none: not to be told apart
  // from a later one, so never passed on to the next batch).
  struct OpenFile {
    std::unique_ptr<IndexFile> file;
    std::optional<FileState> state;
  };
  std::map<std::string, OpenFile> open_;  // by upper-case name, in a batch
  // The files of the batches before, by upper-case name, for the next batch to take back.
  struct Kept {
    OpenFile open;
    uint64_t changeCount = 0;            // the file system's, when kept
    std::optional<uint64_t> generation;  // the form's, when kept; none without locks
  };
  std::map<std::string, Kept> kept_;
  // The files the last calls of a batch used, as the callers named them: a walk calls
  // again and again with one name, record writes name their form's indexes in turn.
  struct Recent {
    std::string name;
    int k = 0;
    IndexFile* file = nullptr;
    bool writeLocked = false;  // its form's write lock taken in this batch
  };
  std::array<Recent, 4> recent_;
  size_t nextRecent_ = 0;
  size_t lastRecent_ = 0;
};

enum class BatchAccess {
  Shared,     // others may use the forms meanwhile
  Exclusive,  // the caller holds the forms alone until the batch ends
};

// Keeps index files open for as long as it lives.
class IndexBatch {
 public:
  explicit IndexBatch(IndexStore& indexes, BatchAccess access = BatchAccess::Shared);
  // Ends the batch when finish() has not; a failure to write the counts held back is
  // then swallowed, and they stay as the disk holds them, as after a crash.
  ~IndexBatch();
  IndexBatch(const IndexBatch&) = delete;
  IndexBatch& operator=(const IndexBatch&) = delete;

  // Ends the batch now, raising a failure to write the counts it held back.
  void finish();

 private:
  IndexStore& indexes_;
  bool exclusive_;
  bool open_ = true;
};

}  // namespace kl
