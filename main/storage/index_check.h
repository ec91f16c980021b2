#pragma once
// An index file read straight from its layout, apart from the code that writes it, and held
// against the live records of its data file: what an integrity check and the fault suite
// find wrong with an index.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "main/storage/form_definition.h"
#include "platform/file_system.h"

namespace kl {

struct IndexEntry {
  std::string key;
  int32_t record;
};

// The entries of an index file in tree order, the live ones and how many are marked
// deleted. Faults of the tree itself (a pointer past the last node, a path that runs in a
// circle, keys or records out of order, a node holding more than it can) go to faults.
struct IndexContents {
  std::vector<IndexEntry> live;
  int64_t deleted = 0;
};
IndexContents readIndexContents(std::string_view bytes, int keyLength, char keyClass, std::vector<std::string>& faults);
std::vector<IndexEntry> liveIndexEntries(std::string_view bytes, int keyLength, char keyClass,
                                         std::vector<std::string>& faults);

// How the indexes of a form disagree with its data file, each kind of fault apart. Each
// item starts with the index file's name.
struct IndexAgreement {
  std::vector<std::string> missing;   // a live record's key the index lacks
  std::vector<std::string> repeated;  // a live record's key the index holds more than once
  std::vector<std::string> stale;     // a live entry no live record gives
  std::vector<std::string> tree;      // the index is not a sound tree
  std::vector<std::string> counts;    // the header's counts are not those of the tree
  bool agrees() const { return missing.empty() && repeated.empty() && stale.empty() && tree.empty(); }
  std::string describe() const;
};
IndexAgreement compareIndexes(FileSystem& files, const FormDefinition& form);

}  // namespace kl
