/*
 * Two binary searches over the entries of one node, numbered from 1, by key and by record number;
 * both return the match or the place where a new entry would keep the order.
 */
#include "main/storage/index_tree.h"

namespace kl {

NodeSearch findKey(const NodeView& node, std::string_view key, int keyLength, char keyClass) {
  int low = 1, high = node.count();
  while (low <= high) {
    int mid = (low + high) / 2;
    int c = compareKeys(key, node.key(mid, keyLength), keyClass);
    if (c == 0) return {mid, true};
    if (c < 0)
      high = mid - 1;
    else
      low = mid + 1;
  }
  return {low, false};
}

NodeSearch findRecord(const NodeView& node, int32_t record) {
  int low = 1, high = node.count();
  while (low <= high) {
    int mid = (low + high) / 2;
    int32_t r = node.number(mid, 0);
    if (r == record) return {mid, true};
    if (record < r)
      high = mid - 1;
    else
      low = mid + 1;
  }
  // With records 10, 20, 30 a search for 25 ends with low at 3; an empty node gives 1.
  return {low, false};
}

}  // namespace kl
