#include "main/storage/index_cursor.h"

#include <algorithm>

#include "main/storage/index_tree.h"

namespace kl {

namespace {

using Level = IndexCursor::Level;

// One call's walk. Every node it enters counts; a walk over a sound file enters each
// node at most once, so more entries than the file has nodes mean a circle.
class Walk {
 public:
  Walk(IndexFile& f, IndexCursor& c)
      : f_(f), c_(c), enterLimit_(static_cast<int64_t>(f.header().lastNode) + 2 + 4 * kMaxTreeDepth) {}

  NodeView view(const Level& l) { return f_.view(l.node, l.duplicate ? f_.duplicateShape() : f_.keyShape()); }

  // Pushes the path from node down its left edge (toEnd: its right edge) to a leaf.
  void descendEdge(int32_t node, bool duplicate, bool toEnd) {
    for (;;) {
      if (++entered_ > enterLimit_ || c_.levels.size() >= 2 * kMaxTreeDepth) throw IndexDamaged{};
      Level l{node, 0, duplicate};
      NodeView v = view(l);
      int gap = toEnd ? v.count() : 0;
      l.position = 2 * gap;
      c_.levels.push_back(l);
      if (!duplicate) prefetchGroups(v);
      node = v.child(gap);
      if (node == 0) return;
      prefetchNeighbour(v, gap, !toEnd, duplicate);
    }
  }

  int32_t run(bool forward, bool stayInGroup);

  // The walk will enter the groups of this key node: fetch their roots meanwhile.
  void prefetchGroups(const NodeView& v) {
    int k = f_.keyLength();
    for (int i = 1, c = v.count(); i <= c; ++i)
      if (v.flag(i) == kDuplicateGroup) f_.prefetch(v.number(i, k), 128);
  }

  // A walk that goes into child gap goes on to the neighbours: the next has been on its
  // way since the step before, so the roots of its groups can be asked for now, and the
  // one after it. Memory delivers them while this child is walked.
  void prefetchNeighbour(const NodeView& v, int gap, bool forward, bool duplicate) {
    int step = forward ? 1 : -1;
    int next = gap + step, after = gap + 2 * step;
    if (next < 0 || next > v.count()) return;
    if (after >= 0 && after <= v.count()) f_.prefetch(v.child(after));
    f_.prefetch(v.child(next));
    if (const char* bytes = duplicate ? nullptr : f_.inMemory(v.child(next)))
      prefetchGroups(NodeView(bytes, f_.keyShape()));
  }

 private:
  int32_t arrive(Level& l, const NodeView& v, int i, bool forward);

  IndexFile& f_;
  IndexCursor& c_;
  int64_t entered_ = 0;
  int64_t enterLimit_;
};

int32_t Walk::arrive(Level& l, const NodeView& v, int i, bool forward) {
  int k = f_.keyLength();
  if (l.duplicate) {
    int32_t r = v.number(i, 0);
    return v.flag(i) == kLiveDuplicate && r > 0 ? r : 0;
  }
  int32_t data = v.number(i, k);
  if (v.flag(i) == kDuplicateGroup) {
    if (data > 0) descendEdge(data, true, !forward);  // node 0 is never a group's root
    return 0;
  }
  return data > 0 ? data : 0;
}

int32_t Walk::run(bool forward, bool stayInGroup) {
  for (;;) {
    Level& l = c_.levels.back();
    NodeView v = view(l);
    int count = v.count();
    l.position = std::clamp(l.position, 0, 2 * count);
    if (l.position % 2 == 1) {
      // On an entry (or a group just finished): into the gap beyond it.
      int i = (l.position + 1) / 2;
      int gap = forward ? i : i - 1;
      l.position = 2 * gap;
      int32_t child = v.child(gap);
      if (child != 0) {
        prefetchNeighbour(v, gap, forward, l.duplicate);
        descendEdge(child, l.duplicate, !forward);
        continue;
      }
    }
    int gap = l.position / 2;
    if (forward ? gap < count : gap > 0) {
      int i = forward ? gap + 1 : gap;
      l.position = 2 * i - 1;
      if (int32_t r = arrive(l, v, i, forward)) return r;
      continue;
    }
    // This node is finished.
    size_t depth = c_.levels.size();
    bool groupRoot = l.duplicate && (depth == 1 || !c_.levels[depth - 2].duplicate);
    if (depth == 1 || (groupRoot && stayInGroup)) {
      // The end: stay there, as a path down the edge the walk ran out at.
      int32_t node = l.node;
      bool duplicate = l.duplicate;
      c_.levels.pop_back();
      descendEdge(node, duplicate, forward);
      return 0;
    }
    c_.levels.pop_back();
  }
}

// A key level with its entry i as the group it descends into.
void enterEdgeGroup(IndexFile& f, IndexCursor& c, Walk& walk, bool atEnd) {
  Level& leaf = c.levels.back();
  NodeView v = walk.view(leaf);
  int i = atEnd ? v.count() : 1;
  if (i < 1 || i > v.count() || v.flag(i) != kDuplicateGroup) return;
  leaf.position = 2 * i - 1;
  walk.descendEdge(v.number(i, f.keyLength()), true, atEnd);
}

void placeAtEdge(IndexFile& f, IndexCursor& c, bool atEnd) {
  c.clear();
  Walk walk(f, c);
  walk.descendEdge(0, false, atEnd);
  enterEdgeGroup(f, c, walk, atEnd);
}

// More records than this from one cursor mean a damaged file (see IndexCursor::delivered).
int64_t deliveryLimit(const IndexFile& f) {
  return (static_cast<int64_t>(f.header().lastNode) + 1) * std::max(kKeyNodeCapacity, f.geometry().duplicateCapacity);
}

}  // namespace

void placeAtStart(IndexFile& f, IndexCursor& c) { placeAtEdge(f, c, false); }

void placeAtEnd(IndexFile& f, IndexCursor& c) { placeAtEdge(f, c, true); }

void placeBefore(IndexFile& f, IndexCursor& c, const KeyTarget& target, bool pastEqual) {
  c.clear();
  int k = f.keyLength();
  int32_t n = 0;
  for (int depth = 0;; ++depth) {
    if (depth >= kMaxTreeDepth) throw IndexDamaged{};
    NodeView v = f.keyNode(n);
    int low = 1, high = v.count();
    while (low <= high) {
      int mid = (low + high) / 2;
      int order = target(v.key(mid, k));
      if (order < 0 || (pastEqual && order == 0))
        low = mid + 1;
      else
        high = mid - 1;
    }
    int gap = low - 1;
    c.levels.push_back({n, 2 * gap, false});
    n = v.child(gap);
    if (n == 0) return;
    f.prefetch(n);
  }
}

int32_t stepWithinNode(const IndexFile& f, IndexCursor& c, bool forward, WalkMode mode, bool firstCall) {
  int direction = forward ? 1 : -1;
  if (c.direction != direction || c.levels.empty()) return 0;
  Level& l = c.levels.back();
  if (!mayStayInNode(mode, firstCall, l)) return 0;
  const char* bytes = f.inMemory(l.node);
  if (!bytes) return 0;
  NodeView v(bytes, l.duplicate ? f.duplicateShape() : f.keyShape());
  bool moved = false;
  int32_t r = stepFromNode(f, c, v, l.duplicate ? 0 : f.keyLength(), direction, mode, moved);
  if (r <= 0) return 0;
  ++c.delivered;
  return r;
}

int32_t stepBeyondNode(const IndexFile& f, IndexCursor& c, int direction, WalkMode mode, bool finished, int groupAt,
                       bool& moved) {
  int32_t r = 0;
  if (finished && (r = stepToParent(f, c, direction)) > 0) {
    moved = true;
    return r;
  }
  // A group's node is left only when finished (not before a child of it), a key node's
  // only for the group it stopped before.
  bool across = c.levels.back().duplicate ? finished : groupAt > 0;
  if (mode == WalkMode::Every && across && (r = stepAcrossGroup(f, c, direction, groupAt)) > 0) moved = true;
  return r > 0 ? r : 0;
}

namespace {

// Into the group of entry i of the key node v, the cursor's deepest level.
int32_t enterGroup(const IndexFile& f, IndexCursor& c, const NodeView& v, int direction, int i) {
  int32_t root = v.number(i, f.keyLength());
  const char* bytes = f.inMemory(root);
  if (!bytes) return 0;
  NodeView group(bytes, f.duplicateShape());
  int count = group.count();
  Level l{root, direction > 0 ? 0 : 2 * count, true};
  if (group.child(direction > 0 ? 0 : count) != 0) return 0;
  int32_t r = stepInNode(group, 0, l, direction);
  if (r <= 0) return 0;
  c.levels.back().position = 2 * i - 1;
  c.levels.push_back(l);
  return r;
}

}  // namespace

int32_t stepAcrossGroup(const IndexFile& f, IndexCursor& c, int direction, int groupAt) {
  size_t depth = c.levels.size();
  if (depth == 0) return 0;
  if (!c.levels.back().duplicate) {
    const char* bytes = groupAt > 0 ? f.inMemory(c.levels.back().node) : nullptr;
    return bytes ? enterGroup(f, c, NodeView(bytes, f.keyShape()), direction, groupAt) : 0;
  }
  // A group's root finished (a node further down a group has a group's node above it): on
  // beyond the group's entry, which the key level stands on.
  if (depth < 2) return 0;
  Level& key = c.levels[depth - 2];
  const char* bytes = f.inMemory(key.node);
  if (key.duplicate || key.position % 2 == 0 || !bytes) return 0;
  NodeView v(bytes, f.keyShape());
  int next = 0;
  int32_t r = stepInNode(v, f.keyLength(), key, direction, &next);
  if (r < 0 || (r == 0 && next == 0)) return 0;  // the key node finished, or a child next
  Level group = c.levels.back();
  c.levels.pop_back();
  if (r > 0) return r;
  if ((r = enterGroup(f, c, v, direction, next)) > 0) return r;
  c.levels.push_back(group);
  return 0;
}

int32_t stepToParent(const IndexFile& f, IndexCursor& c, int direction) {
  size_t depth = c.levels.size();
  if (depth < 2) return 0;
  Level& up = c.levels[depth - 2];
  // Leaving a group goes on beyond its entry; the level above stands in the gap it came down by.
  if (c.levels[depth - 1].duplicate != up.duplicate || up.position % 2 != 0) return 0;
  const char* bytes = f.inMemory(up.node);
  if (!bytes) return 0;
  NodeView v(bytes, up.duplicate ? f.duplicateShape() : f.keyShape());
  int gap = up.position / 2;
  int i = direction > 0 ? gap + 1 : gap;
  if (i < 1 || i > v.count()) return 0;
  int32_t r = v.number(i, up.duplicate ? 0 : f.keyLength());
  if (!liveEntry(up.duplicate, v.flag(i), r)) return 0;
  up.position = 2 * i - 1;
  c.levels.pop_back();
  return r;
}

int32_t moveCursor(IndexFile& f, IndexCursor& c, bool forward, WalkMode mode, bool firstCall) {
  if (int32_t r = stepWithinNode(f, c, forward, mode, firstCall)) return r;
  return moveBetweenNodes(f, c, forward, mode, firstCall);
}

int32_t moveBetweenNodes(IndexFile& f, IndexCursor& c, bool forward, WalkMode mode, bool firstCall) {
  auto insideGroup = [&c] {
    return std::any_of(c.levels.begin(), c.levels.end(), [](const Level& l) { return l.duplicate; });
  };
  if (mode == WalkMode::SameKey && !insideGroup()) return 0;
  if (c.levels.empty()) {
    // Never placed: walk from the edge the walk starts at.
    Walk walk(f, c);
    walk.descendEdge(0, false, !forward);
  }
  if (mode == WalkMode::UniqueKeys && !firstCall)
    while (c.levels.size() > 1 && c.levels.back().duplicate) c.levels.pop_back();

  int direction = forward ? 1 : -1;
  if (c.direction != direction) {
    c.direction = direction;
    c.delivered = 0;
  }
  if (c.delivered > deliveryLimit(f)) return 0;

  Walk walk(f, c);
  int32_t r = walk.run(forward, mode == WalkMode::SameKey);
  if (r) ++c.delivered;
  return r;
}

namespace {

// On the entry (key, record); past it when gone, as placeAgain describes. Entries of one
// key lie in record order, so the walk from the key's first entry meets the record's place.
void placeOn(IndexFile& f, IndexCursor& c, const IndexCursor::Anchor& a, bool forward) {
  KeyTarget target(a.key, f.keyLength(), a.keyClass == 'N' ? 'N' : 'E');
  placeBefore(f, c, target, false);
  for (;;) {
    IndexCursor before = c;
    int32_t r = moveCursor(f, c, true, WalkMode::Every, false);
    if (r == a.record && target(keyAtCursor(f, c)) == 0) break;
    bool past = r == 0 || target(keyAtCursor(f, c)) != 0 || r > a.record;
    if (!past) continue;
    // Forward goes on from the entry before the place, backward from the one after it.
    if (forward) c = before;
    break;
  }
  c.direction = 0;
  c.delivered = 0;
}

}  // namespace

void placeAgain(IndexFile& f, IndexCursor& c, int k, bool forward) {
  using Kind = IndexCursor::Anchor::Kind;
  const IndexCursor::Anchor anchor = c.anchor;
  switch (anchor.kind) {
    case Kind::None: return;
    case Kind::Start: placeAtStart(f, c); break;
    case Kind::End: placeAtEnd(f, c); break;
    case Kind::Before:
      placeBefore(f, c, KeyTarget(anchor.key, k, anchor.keyClass == 'N' ? 'N' : 'E'), anchor.pastEqual);
      break;
    case Kind::On: placeOn(f, c, anchor, forward); break;
  }
  c.anchor = anchor;
}

std::string_view keyAtCursor(IndexFile& f, const IndexCursor& c) {
  for (size_t d = c.levels.size(); d-- > 0;) {
    const Level& l = c.levels[d];
    if (l.duplicate) continue;
    if (l.position % 2 == 0) return {};
    NodeView v = f.keyNode(l.node);
    int i = (l.position + 1) / 2;
    if (i > v.count()) return {};
    return v.key(i, f.keyLength());
  }
  return {};
}

}  // namespace kl
