/*
 * Turns a key length into the layout of an index file and edits single nodes in place, as raw
 * bytes. The sizes computed from the key length feed the node shapes, and every edit finds its
 * offsets through such a shape, so one set of routines serves key nodes and duplicate nodes.
 * Nothing here checks for room or writes to disk; callers do both.
 */
#include "main/storage/index_format.h"

#include <algorithm>
#include <cstring>

#include "platform/bytes.h"

namespace kl {

namespace {

void putLong(char* at, int32_t value) {
  uint32_t v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) at[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

IndexGeometry indexGeometry(int keyLength) {
  IndexGeometry g;
  g.keyLength = std::clamp(keyLength, 0, 32767);
  g.entrySize = g.keyLength + 9;
  g.nodeSize = kKeyNodeCapacity * g.entrySize + 5;
  g.duplicateCapacity = (g.nodeSize - 10) / 9;
  // An odd capacity leaves equal halves around the middle entry when a full node splits. Key
  // length 0 gives nodes of 158 bytes and 148 / 9 = 16, made 15: entry 8 moves up, 7 stay on each
  // side.
  if (g.duplicateCapacity % 2 == 0) --g.duplicateCapacity;
  return g;
}

uint64_t nodePosition(const IndexGeometry& g, int32_t node) {
  return kIndexHeaderArea + static_cast<uint64_t>(node) * static_cast<uint64_t>(g.nodeSize);
}

IndexHeader parseIndexHeader(std::string_view bytes) {
  return {getLong(bytes, 0), getLong(bytes, 4), getLong(bytes, 8)};
}

std::string indexHeaderBytes(const IndexHeader& h) {
  return longBytes(h.lastNode) + longBytes(h.liveEntries) + longBytes(h.deletedEntries);
}

NodeShape keyNodeShape(const IndexGeometry& g) { return {1, g.entrySize, kKeyNodeCapacity, g.nodeSize, false}; }

NodeShape duplicateNodeShape(const IndexGeometry& g) { return {6, 9, g.duplicateCapacity, g.nodeSize, true}; }

void NodeEdit::setCount(int c) {
  edit_[0] = static_cast<char>(c & 0xFF);
  if (shape_->wideCount) edit_[1] = static_cast<char>((c >> 8) & 0xFF);
}

void NodeEdit::setChild(int i, int32_t node) { putLong(edit_ + shape_->firstPointer + i * shape_->entrySize, node); }

void NodeEdit::setNumber(int i, int keyLength, int32_t value) {
  putLong(edit_ + payloadOffset(i) + 1 + keyLength, value);
}

void NodeEdit::setLiveCount(int32_t value) { putLong(edit_ + 2, value); }

void NodeEdit::insertEntry(int after, int32_t left, std::string_view payload, int32_t right) {
  int c = count();
  size_t es = static_cast<size_t>(shape_->entrySize);
  // From the pointer right of entry `after` to the last pointer, everything moves on.
  size_t from = static_cast<size_t>(shape_->firstPointer) + static_cast<size_t>(after) * es;
  size_t end = static_cast<size_t>(shape_->firstPointer) + static_cast<size_t>(c) * es + 4;
  // The payload must not point into this node, because this move shifts the bytes before they are
  // copied. With 3 entries and after = 1, two entries and three pointers move: 2 * es + 4 bytes.
  std::memmove(edit_ + from + es, edit_ + from, end - from);
  putLong(edit_ + from, left);
  std::memcpy(edit_ + from + 4, payload.data(), es - 4);
  putLong(edit_ + from + es, right);
  setCount(c + 1);
}

void NodeEdit::takeEntries(const NodeView& source, int from, int to) {
  size_t es = static_cast<size_t>(shape_->entrySize);
  size_t first = static_cast<size_t>(shape_->firstPointer);
  size_t start = first + static_cast<size_t>(from - 1) * es;
  size_t length = static_cast<size_t>(to - from + 1) * es + 4;
  const char* src = source.bytes();
  // The source may be this same node, as when a split keeps its left half, hence memmove.
  std::memmove(edit_, src, first);
  std::memmove(edit_ + first, src + start, length);
  std::memset(edit_ + first + length, 0, static_cast<size_t>(shape_->nodeSize) - first - length);
  // Comes last, since the bytes copied in front carry the source's count.
  setCount(to - from + 1);
}

void NodeEdit::copyFrom(const NodeView& source) {
  std::memmove(edit_, source.bytes(), static_cast<size_t>(shape_->nodeSize));
}

void NodeEdit::makeRoot(int32_t left, std::string_view payload, int32_t right) {
  size_t first = static_cast<size_t>(shape_->firstPointer);
  std::memset(edit_ + first, 0, static_cast<size_t>(shape_->nodeSize) - first);
  // insertEntry works from the stored count, so the old one must go first; a duplicate root's live
  // count stays.
  setCount(0);
  insertEntry(0, left, payload, right);
}

}  // namespace kl
