#pragma once
// The traversal cursor and the walks that move it. Index order is keys ascending and,
// inside a duplicate group, record numbers ascending; walks step over deleted entries
// and over empty duplicate nodes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "main/storage/index_file.h"
#include "main/storage/index_search.h"

namespace kl {

// A path of levels from node 0 down. A level's position counts entries and the gaps
// between them: 2j is the gap after entry j (0 = before the first entry), 2i - 1 is
// entry i itself. A level above a key-tree level stands in the gap whose child holds
// it; a key level above a duplicate level stands on the entry of that group.
struct IndexCursor {
  struct Level {
    int32_t node = 0;
    int32_t position = 0;
    bool duplicate = false;  // a node of a duplicate tree
    bool operator==(const Level&) const = default;
  };
  std::vector<Level> levels;

  // Records delivered since the cursor last turned or was placed: a walk over a sound
  // file never delivers more than the file has entries, so more means a damaged file
  // whose nodes are shared between paths.
  int direction = 0;
  int64_t delivered = 0;

  // Where the cursor stands, told by key and record number rather than by nodes: when
  // another terminal changed the file since the cursor last moved (a split moves entries
  // to new nodes, a new root adds a level), the levels may lead to stale places, and the
  // cursor finds its place again from this.
  struct Anchor {
    enum class Kind { None, Start, End, Before, On };
    Kind kind = Kind::None;
    std::string file;        // the index file, as the caller named it
    char keyClass = 0;       // 'N' numbers, 'T' texts; 0: unknown, the place cannot be found again
    std::string key;         // On: the entry's stored key; Before: the value sought
    int32_t record = 0;      // On: the entry's record number
    bool pastEqual = false;  // Before: past the keys equal to the value
    uint64_t seen = 0;       // the form's changes by other terminals when the cursor moved
    bool operator==(const Anchor&) const = default;
  };
  Anchor anchor;

  // Unplaced; the memory of the levels is kept for the next placing. The anchor is the
  // placing's to set.
  void clear() {
    levels.clear();
    direction = 0;
    delivered = 0;
  }
  bool operator==(const IndexCursor&) const = default;
};

enum class WalkMode {
  Every,       // " ": every live entry
  UniqueKeys,  // "U": each key once, leaving the group the cursor is in first
  SameKey,     // "D": only further records of the group the cursor is in
};
inline WalkMode walkMode(std::string_view mode) {
  if (mode.empty()) return WalkMode::Every;
  return mode[0] == 'U' ? WalkMode::UniqueKeys : mode[0] == 'D' ? WalkMode::SameKey : WalkMode::Every;
}

// Before the first entry; inside its group when the first entry is a duplicate group.
void placeAtStart(IndexFile& f, IndexCursor& c);
// After the last entry; inside its group when the last entry is a duplicate group.
void placeAtEnd(IndexFile& f, IndexCursor& c);
// Before the first entry whose key does not sort before the target (pastEqual: that
// sorts after it).
void placeBefore(IndexFile& f, IndexCursor& c, const KeyTarget& target, bool pastEqual);

// The record number of the next live entry forward (or backward); 0 at the end, which
// leaves the cursor after the last (before the first) entry, or at the end of the group
// for WalkMode::SameKey. firstCall keeps "U" from leaving the group the cursor is in.
int32_t moveCursor(IndexFile& f, IndexCursor& c, bool forward, WalkMode mode, bool firstCall);

// The same step when it stays inside the node the cursor stands in (most steps of a walk),
// or leaves it for the entry after it in the node above (stepToParent): it reads only nodes
// in memory already, so it makes no system call and meets no damage. 0, with the cursor as
// it was, leaves the step to moveCursor.
int32_t stepWithinNode(const IndexFile& f, IndexCursor& c, bool forward, WalkMode mode, bool firstCall);
// An entry a walk delivers: a live record of a group's node, or a key node's single entry
// of a record.
inline bool liveEntry(bool duplicate, char flag, int32_t record) {
  return record > 0 && (duplicate ? flag == kLiveDuplicate : flag != kDuplicateGroup);
}
// Whether a step of the mode may stay in the node of level l, the cursor's deepest: a group
// is always the deepest level, so the cursor is inside one exactly when l is a group's.
inline bool mayStayInNode(WalkMode mode, bool firstCall, const IndexCursor::Level& l) {
  return mode == WalkMode::SameKey ? l.duplicate : !(mode == WalkMode::UniqueKeys && !firstCall && l.duplicate);
}
// The same step with the node of level l at hand as v (dataAt: where an entry's number lies
// after its flag: the key length in key nodes, 0 in a group's), direction 1 or -1; it moves
// only l, and counts no delivery. -1 (l as it was): the node is finished, every gap passed
// on the way to its edge empty. 0 before a group's entry in a key node tells that entry in
// groupAt when given. Every step of a walk runs it, so it is inline.
inline int32_t stepInNode(const NodeView& v, int dataAt, IndexCursor::Level& l, int direction, int* groupAt = nullptr) {
  int count = v.count();
  int position = l.position;
  if (position < 0 || position > 2 * count) return 0;
  // The gap the step leaves by; its child, like the child of every gap it passes, must be
  // empty, or the step is not inside this node.
  bool forward = direction > 0;
  int gap = position / 2;
  if (position % 2 == 1) {
    gap = forward ? gap + 1 : gap;
    if (v.child(gap) != 0) return 0;
  }
  // Deleted entries are passed over; the delivery limit, which stops a walk round a circle
  // of nodes, is left to the steps between nodes, since every step here moves on in the node.
  for (int i = forward ? gap + 1 : gap; i >= 1 && i <= count; i += direction) {
    char flag = v.flag(i);
    int32_t r = v.number(i, dataAt);
    if (liveEntry(l.duplicate, flag, r)) {
      l.position = 2 * i - 1;
      return r;
    }
    if (!l.duplicate && flag == kDuplicateGroup) {
      if (groupAt) *groupAt = i;
      return 0;
    }
    if (v.child(forward ? i : i - 1) != 0) return 0;
  }
  return -1;
}
// What stepWithinNode does after stepInNode stopped (finished: it returned -1; groupAt as it
// told): up to the node above (stepToParent), and for a walk of every entry across a group
// whose root node holds it whole and is in memory (stepAcrossGroup). moved: the deepest
// level is another.
int32_t stepBeyondNode(const IndexFile& f, IndexCursor& c, int direction, WalkMode mode, bool finished, int groupAt,
                       bool& moved);
// stepWithinNode's step with the deepest level's node at hand as v.
inline int32_t stepFromNode(const IndexFile& f, IndexCursor& c, const NodeView& v, int dataAt, int direction,
                            WalkMode mode, bool& moved) {
  int groupAt = 0;
  int32_t r = stepInNode(v, dataAt, c.levels.back(), direction, &groupAt);
  return r > 0 ? r : stepBeyondNode(f, c, direction, mode, r < 0, groupAt, moved);
}
// The step after stepInNode stopped in the deepest node of a walk of every entry: before a
// group (groupAt, its entry in the key node) into it, onto its first live record; when it
// finished a group's node (it must have), out of it, on to the next entry of the key node
// above (or into the group after it). Only groups of one node in memory: 0 (the cursor as
// it was) leaves the others, and empty groups, to moveCursor. It moves the cursor and counts
// no delivery.
int32_t stepAcrossGroup(const IndexFile& f, IndexCursor& c, int direction, int groupAt);
// The step after stepInNode finished the deepest node: up to the entry that follows it in the
// level above, when that is a live entry of a node in memory, not a group's own entry. It
// moves the cursor and counts no delivery; 0 leaves the cursor as it was.
int32_t stepToParent(const IndexFile& f, IndexCursor& c, int direction);
// moveCursor for a step that stepWithinNode has just left to it.
int32_t moveBetweenNodes(IndexFile& f, IndexCursor& c, bool forward, WalkMode mode, bool firstCall);

// Places the cursor again by its anchor, for a walk forward (or backward): on the anchored
// entry; when another terminal deleted it, in its place between the live entries around
// it, so that the walk goes on with the entry after it (before it) either way. The anchor
// stays as it was.
void placeAgain(IndexFile& f, IndexCursor& c, int k, bool forward);

// The key of the entry the cursor stands on or inside the group of; empty when it
// stands in a gap.
std::string_view keyAtCursor(IndexFile& f, const IndexCursor& c);

}  // namespace kl
