/*
 * Finds a key's entry by descending the key tree and, when that entry is a duplicate group, the
 * record by descending the group's own tree, then marks it deleted in place. Every check that can
 * refuse comes before the first edit, so a refusal leaves nothing to roll back.
 */
#include "main/storage/index_delete.h"

#include "main/storage/index_tree.h"

namespace kl {

namespace {

// Node -1 means not found; 0 could not, being the key tree's root.
struct Place {
  int32_t node = -1;
  int index = 0;
};

Place findInKeyTree(IndexFile& f, std::string_view key, char keyClass) {
  int32_t n = 0;
  for (int depth = 0; depth < kMaxTreeDepth; ++depth) {
    NodeView node = f.keyNode(n);
    NodeSearch at = findKey(node, key, f.keyLength(), keyClass);
    if (at.equal) return {n, at.index};
    n = node.child(at.index - 1);
    if (n == 0) return {};
    f.prefetch(n);
  }
  // A path this deep means child pointers that run in a circle.
  throw IndexDamaged{};
}

Place findInDuplicateTree(IndexFile& f, int32_t root, int32_t record) {
  int32_t n = root;
  for (int depth = 0; depth < kMaxTreeDepth; ++depth) {
    NodeView node = f.duplicateNode(n);
    NodeSearch at = findRecord(node, record);
    if (at.equal) return {n, at.index};
    // A miss at index 3 goes on into child 2, the gap before entry 3.
    n = node.child(at.index - 1);
    if (n == 0) return {};
    f.prefetch(n);
  }
  throw IndexDamaged{};
}

}  // namespace

bool removeKey(IndexFile& f, std::string_view key, int32_t record, char keyClass) {
  int k = f.keyLength();
  Place entry = findInKeyTree(f, key, keyClass);
  if (entry.node < 0) return false;
  NodeView node = f.keyNode(entry.node);
  int32_t data = node.number(entry.index, k);
  if (node.flag(entry.index) != kDuplicateGroup) {
    // Only this record's entry may go: another record's key, or one already deleted,
    // means the index does not match the data.
    if (data != record) return false;
    f.editKeyNode(entry.node).setNumber(entry.index, k, kDeletedEntry);
  } else {
    if (data <= 0) throw IndexDamaged{};  // node 0 is never a group's root
    Place dup = findInDuplicateTree(f, data, record);
    if (dup.node < 0 || f.duplicateNode(dup.node).flag(dup.index) != kLiveDuplicate) return false;
    // The group's root holds the live count, whichever node holds the record: 1 gives 0 and
    // retires the group, 3 gives 2 and flags only the record.
    int32_t live = f.duplicateNode(data).liveCount() - 1;
    if (live <= 0) {
      // The group's nodes stay in the file, unused.
      NodeEdit single = f.editKeyNode(entry.node);
      // Flag and number change together, or the number would still be read as a group's root.
      single.setFlag(entry.index, kSingleEntry);
      single.setNumber(entry.index, k, kDeletedEntry);
    } else {
      f.editDuplicateNode(data).setLiveCount(live);
      f.editDuplicateNode(dup.node).setFlag(dup.index, kDeletedDuplicate);
    }
  }
  IndexHeader& h = f.changeHeader();
  --h.liveEntries;
  ++h.deletedEntries;
  return true;
}

}  // namespace kl
