#pragma once
// What the files of a form and the directory files must hold after any interrupted
// write, read straight from their documented layouts rather than through the code under
// test.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "main/storage/form_definition.h"
#include "platform/file_system.h"

namespace kl::testing {

struct IndexEntry {
  std::string key;
  int32_t record;
};

// Every live entry of an index file in tree order. Faults of the tree itself (a pointer
// past the last node, a path that runs in a circle, keys or records out of order) are
// added to faults.
std::vector<IndexEntry> liveIndexEntries(std::string_view bytes, int keyLength, char keyClass,
                                         std::vector<std::string>& faults);

// How the indexes of a form disagree with its data file, each kind of fault apart.
struct IndexAgreement {
  std::vector<std::string> missing;   // a live record's key the index lacks
  std::vector<std::string> repeated;  // a live record's key the index holds more than once
  std::vector<std::string> stale;     // a live entry no live record gives
  std::vector<std::string> tree;      // the index is not a sound tree
  bool agrees() const { return missing.empty() && repeated.empty() && stale.empty() && tree.empty(); }
  std::string describe() const;
};
IndexAgreement compareIndexes(FileSystem& files, const FormDefinition& form);

// The faults of a directory file: a partial record, titles out of order.
std::vector<std::string> directoryFaults(std::string_view bytes, int recordLength);

}  // namespace kl::testing
