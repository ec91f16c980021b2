#pragma once
// What the changes to the trees of an open index file share: the depth no real tree
// reaches, and the binary searches within one node.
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

}  // namespace kl
