#include "main/storage/index_insert.h"

#include <algorithm>
#include <string>

#include "main/storage/index_tree.h"
#include "platform/bytes.h"

namespace kl {

namespace {

constexpr int kMaxRestarts = 4 * kMaxTreeDepth;

std::string duplicatePayload(int32_t record) { return kLiveDuplicate + longBytes(record); }

// Splits the full node n of either kind: the middle entry moves up. A root keeps its
// node number and gets two new children; any other node keeps its left half and gives
// its right half to a new node, and the middle entry goes into the parent.
void splitNode(IndexFile& f, const NodeShape& shape, int32_t n, int32_t parent, int parentGap) {
  int middle = shape.capacity / 2 + 1;
  std::string up(f.view(n, shape).payload(middle));
  if (parent < 0) {
    int32_t left = f.addNode();
    int32_t right = f.addNode();
    f.change(left, shape).takeEntries(f.view(n, shape), 1, middle - 1);
    f.change(right, shape).takeEntries(f.view(n, shape), middle + 1, shape.capacity);
    f.change(n, shape).makeRoot(left, up, right);
  } else {
    int32_t right = f.addNode();
    f.change(right, shape).takeEntries(f.view(n, shape), middle + 1, shape.capacity);
    // The parent first: should the disk stop between the two writes, the entries of the
    // right half are then found twice rather than lost.
    f.change(parent, shape).insertEntry(parentGap, n, up, right);
    f.change(n, shape).takeEntries(f.view(n, shape), 1, middle - 1);
  }
}

// One descent of a duplicate tree for a record number; false when a split sent it back
// to the root.
bool insertDuplicatePass(IndexFile& f, int32_t root, int32_t record) {
  const NodeShape& shape = f.duplicateShape();
  int32_t n = root, parent = -1;
  int parentGap = 0;
  for (int depth = 0; depth < kMaxTreeDepth; ++depth) {
    NodeView node = f.view(n, shape);
    if (node.count() == shape.capacity) {
      splitNode(f, shape, n, parent, parentGap);
      return false;
    }
    NodeSearch at = findRecord(node, record);
    if (at.equal) {
      if (node.flag(at.index) != kLiveDuplicate) {
        f.change(n, shape).setFlag(at.index, kLiveDuplicate);
        --f.changeHeader().deletedEntries;
      }
      return true;
    }
    int32_t child = node.child(at.index - 1);
    if (child == 0) {
      f.change(n, shape).insertEntry(at.index - 1, 0, duplicatePayload(record), 0);
      return true;
    }
    f.prefetch(child);
    parent = n;
    parentGap = at.index - 1;
    n = child;
  }
  throw IndexDamaged{};
}

void insertDuplicate(IndexFile& f, int32_t root, int32_t record) {
  int32_t live = f.duplicateNode(root).liveCount();
  for (int restart = 0; !insertDuplicatePass(f, root, record); ++restart)
    if (restart > kMaxRestarts) throw IndexDamaged{};
  f.editDuplicateNode(root).setLiveCount(live + 1);
}

// A record number above all others goes at the end of the rightmost path: into its last
// node when that has room, else into the deepest node with room (with a new empty node
// right of it), else into a new root above a copy of the old one.
void appendDuplicate(IndexFile& f, int32_t root, int32_t record) {
  const NodeShape& shape = f.duplicateShape();
  int32_t n = root, roomy = -1;
  for (int depth = 0;; ++depth) {
    if (depth >= kMaxTreeDepth) throw IndexDamaged{};
    NodeView node = f.view(n, shape);
    if (node.count() < shape.capacity) roomy = n;
    int32_t next = node.child(node.count());
    if (next == 0) break;
    n = next;
  }
  int32_t live = f.view(root, shape).liveCount();
  if (roomy >= 0) {
    int32_t right = roomy == n ? 0 : f.addNode();
    NodeEdit node = f.change(roomy, shape);
    int c = node.count();
    node.insertEntry(c, node.child(c), duplicatePayload(record), right);
  } else {
    int32_t copy = f.addNode();
    int32_t empty = f.addNode();
    f.change(copy, shape).copyFrom(f.view(root, shape));
    f.change(root, shape).makeRoot(copy, duplicatePayload(record), empty);
  }
  f.change(root, shape).setLiveCount(live + 1);
}

// The key is already in entry i of key node n.
void addToEqualKey(IndexFile& f, int32_t n, int i, int32_t record, bool appended) {
  int k = f.keyLength();
  NodeView node = f.keyNode(n);
  int32_t data = node.number(i, k);
  if (node.flag(i) == kDuplicateGroup) {
    if (data <= 0) throw IndexDamaged{};  // node 0 is never a group's root
    if (appended)
      appendDuplicate(f, data, record);
    else
      insertDuplicate(f, data, record);
    return;
  }
  if (data == kDeletedEntry) {
    f.editKeyNode(n).setNumber(i, k, record);
    return;
  }
  // One record so far: the entry becomes a group of two.
  int32_t root = f.addNode();
  NodeEdit entry = f.editKeyNode(n);
  entry.setFlag(i, kDuplicateGroup);
  entry.setNumber(i, k, root);
  int32_t first = appended ? data : std::min(data, record);
  int32_t second = appended ? record : std::max(data, record);
  NodeEdit group = f.editDuplicateNode(root);
  group.insertEntry(0, 0, duplicatePayload(first), 0);
  group.insertEntry(1, 0, duplicatePayload(second), 0);
  group.setLiveCount(2);
}

// One descent of the key tree; false when a split sent it back to node 0.
bool insertKeyPass(IndexFile& f, std::string_view key, int32_t record, char keyClass, bool appended) {
  int k = f.keyLength();
  int32_t n = 0, parent = -1;
  int parentGap = 0;
  for (int depth = 0; depth < kMaxTreeDepth; ++depth) {
    NodeView node = f.keyNode(n);
    if (node.count() == kKeyNodeCapacity) {
      splitNode(f, f.keyShape(), n, parent, parentGap);
      return false;
    }
    NodeSearch at = findKey(node, key, k, keyClass);
    if (at.equal) {
      addToEqualKey(f, n, at.index, record, appended);
      return true;
    }
    int32_t child = node.child(at.index - 1);
    if (child == 0) {
      std::string payload = kSingleEntry + std::string(key) + longBytes(record);
      f.editKeyNode(n).insertEntry(at.index - 1, 0, payload, 0);
      return true;
    }
    f.prefetch(child);
    parent = n;
    parentGap = at.index - 1;
    n = child;
  }
  throw IndexDamaged{};
}

}  // namespace

void addKey(IndexFile& f, std::string_view key, int32_t record, char keyClass, bool appended) {
  for (int restart = 0; !insertKeyPass(f, key, record, keyClass, appended); ++restart)
    if (restart > kMaxRestarts) throw IndexDamaged{};
  ++f.changeHeader().liveEntries;
}

}  // namespace kl
