#pragma once
// INDEX OFF: the index work of record writes is held back and each index concerned is
// built afresh when the mode ends, which is quicker than keeping it in step record by
// record in a long batch.
#include <string>
#include <vector>

#include "main/storage/form_definition.h"
#include "main/storage/record_indexing.h"

namespace kl {

class IndexStore;
struct FormStorage;

// The indexes to build again, each once.
class DeferredIndexes {
 public:
  void add(const FormDefinition& form, int field);
  bool empty() const { return entries_.empty(); }
  // Builds each index from its data file, reporting the progress, and empties the list.
  void rebuild(IndexStore& indexes);

 private:
  struct Entry {
    std::string base;  // the data file's name without ".DAT"
    int recordLength = 0;
    int keyLength = 0;
    int offset = 0;
    int field = 0;
    std::string name;
    char keyClass = 'T';
  };
  std::vector<Entry> entries_;
};

// The index side of one form's record writes: on to the index store, or, while `deferring`
// says so, into the deferred list.
class LoopIndexes : public IndexMaintenance {
 public:
  LoopIndexes(IndexStore& store, DeferredIndexes& deferred, const FormDefinition& form)
      : store_(store), deferred_(deferred), form_(form) {}

  bool deferring = false;

  void insertKey(std::string_view indexFile, int length, std::string_view key, char keyClass) override;
  void insertAppendedKey(std::string_view indexFile, int length, std::string_view key, char keyClass) override;
  void deleteKey(std::string_view indexFile, int length, std::string_view value, int32_t recordNumber,
                 char keyClass) override;

 private:
  void defer(std::string_view indexFile);

  IndexStore& store_;
  DeferredIndexes& deferred_;
  const FormDefinition& form_;
};

}  // namespace kl
