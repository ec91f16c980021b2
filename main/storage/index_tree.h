#pragma once
// The changes to the trees of an open index file. Each function is one operation; the
// caller commits it (or rolls it back when IndexDamaged is raised).
#include <cstdint>
#include <string_view>

#include "main/storage/index_file.h"

namespace kl {

// No real tree comes near this depth; a path that goes deeper runs in a circle.
constexpr int kMaxTreeDepth = 64;

// Binary search in one node: the first entry not smaller than the key (1..count + 1),
// and whether it is equal.
struct NodeSearch {
  int index;
  bool equal;
};
NodeSearch findKey(const NodeView& node, std::string_view key, int keyLength, char keyClass);
NodeSearch findRecord(const NodeView& node, int32_t record);

// Adds (key, record); key is exactly k bytes. appended: the record number is higher than
// every record number in the file, so a duplicate tree grows along its right edge.
void addKey(IndexFile& f, std::string_view key, int32_t record, char keyClass, bool appended);

// Marks (key, record) deleted; false, with the file untouched, when it is not there.
bool removeKey(IndexFile& f, std::string_view key, int32_t record, char keyClass);

}  // namespace kl
