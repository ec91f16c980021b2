#pragma once
// The bytes of an index file: a header, then fixed-size nodes. Key nodes hold up to 17
// entries (child pointer, flag, key, data); duplicate nodes hold the record numbers of
// one key shared by several records. Nodes are kept as their raw bytes so that every
// byte the algorithms do not touch stays as it was.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace kl {

constexpr int kKeyNodeCapacity = 17;
constexpr uint64_t kIndexHeaderArea = 99;    // node 0 starts here
constexpr size_t kNewIndexHeaderSize = 100;  // what a new file's header is written as
constexpr int32_t kDeletedEntry = -1;        // data of a deleted single entry
constexpr char kSingleEntry = 0;
constexpr char kDuplicateGroup = 1;
constexpr char kLiveDuplicate = 'L';
constexpr char kDeletedDuplicate = 'D';

// The sizes that follow from the key length k.
struct IndexGeometry {
  int keyLength;          // k
  int entrySize;          // e = k + 9
  int nodeSize;           // B = 17 e + 5
  int duplicateCapacity;  // D: (B - 10) div 9, made odd
};
IndexGeometry indexGeometry(int keyLength);
uint64_t nodePosition(const IndexGeometry& g, int32_t node);

struct IndexHeader {
  int32_t lastNode = 0;
  int32_t liveEntries = 0;
  int32_t deletedEntries = 0;
};
IndexHeader parseIndexHeader(std::string_view bytes);
std::string indexHeaderBytes(const IndexHeader& h);  // the 12 bytes at offset 0

// Keys of class 'T' compare byte by byte after folding a..z to capitals; keys of class
// 'N' compare as the DOUBLEs their first 8 bytes form (8 blanks are one such number).
// Every walk of a tree compares keys many times, so these are inline.
inline uint8_t foldedByte(char c) {
  uint8_t b = static_cast<uint8_t>(c);
  return b >= 'a' && b <= 'z' ? static_cast<uint8_t>(b - 32) : b;
}

// Eight bytes with a..z folded to capitals, all at once: a byte is folded when its high bit
// is clear and its low seven bits lie in 'a'..'z' (no sum below carries into the next byte).
inline uint64_t foldedEight(uint64_t x) {
  constexpr uint64_t ones = 0x0101010101010101, high = 0x8080808080808080;
  uint64_t low = x & ~high;
  uint64_t fromA = low + ones * (0x80 - 'a'), pastZ = low + ones * (0x80 - 'z' - 1);
  return x - ((fromA & ~pastZ & ~x & high) >> 2);  // 0x80 >> 2 is the 0x20 between the cases
}

// The first eight bytes at a, folded, as a number that orders as the folded bytes do one
// by one.
inline uint64_t foldedHead(const char* a) {
  uint64_t x;
  std::memcpy(&x, a, 8);
  x = foldedEight(x);
  return std::endian::native == std::endian::little ? __builtin_bswap64(x) : x;
}

// Where the first of eight bytes loaded as x and y differs (they must differ).
inline size_t firstDifferentByte(uint64_t x, uint64_t y) {
  uint64_t d = x ^ y;
  return static_cast<size_t>(std::endian::native == std::endian::little ? std::countr_zero(d) : std::countl_zero(d)) /
         8;
}

// The first n bytes of a and b, folded. Runs of equal bytes are passed over 8 at a time,
// and the first byte that differs in such a run is found at once: only it is folded,
// unless it differs in case alone.
inline int compareFoldedBytes(const char* a, const char* b, size_t n) {
  size_t i = 0;
  for (uint64_t x, y; i + 8 <= n;) {
    std::memcpy(&x, a + i, 8);
    std::memcpy(&y, b + i, 8);
    if (x == y) {
      i += 8;
      continue;
    }
    i += firstDifferentByte(x, y);
    uint8_t p = foldedByte(a[i]), q = foldedByte(b[i]);
    if (p != q) return p < q ? -1 : 1;
    ++i;
  }
  for (; i < n; ++i) {
    if (a[i] == b[i]) continue;
    uint8_t p = foldedByte(a[i]), q = foldedByte(b[i]);
    if (p != q) return p < q ? -1 : 1;
  }
  return 0;
}

inline int compareFolded(std::string_view a, std::string_view b) {
  int c = compareFoldedBytes(a.data(), b.data(), std::min(a.size(), b.size()));
  if (c != 0 || a.size() == b.size()) return c;
  return a.size() < b.size() ? -1 : 1;
}

// A key's number: its first 8 bytes as a little-endian DOUBLE, missing bytes zero.
inline double keyNumber(std::string_view key) {
  uint64_t v = 0;
  if (key.size() >= 8) {
    for (int i = 7; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(key[size_t(i)]);
  } else {
    for (size_t i = key.size(); i-- > 0;) v = v << 8 | static_cast<uint8_t>(key[i]);
  }
  return std::bit_cast<double>(v);
}

// Numbers in their natural order; a NaN (never written by the system) sorts after every
// number so that the order stays total.
inline int compareNumbers(double x, double y) {
  if (x < y) return -1;
  if (x > y) return 1;
  if (x == y) return 0;
  bool nx = x != x, ny = y != y;
  return nx == ny ? 0 : (nx ? 1 : -1);
}

inline int compareKeys(std::string_view a, std::string_view b, char keyClass) {
  if (keyClass == 'N') return compareNumbers(keyNumber(a), keyNumber(b));
  return compareFolded(a, b);
}

// Class 'T': the first prefix.size() bytes of key against the prefix, both folded.
inline int comparePrefix(std::string_view key, std::string_view prefix) {
  return compareFolded(key.substr(0, prefix.size()), prefix);
}

// Where things lie in a node of either kind: entries follow a count, each entry is a
// child pointer then a payload (key nodes: flag, key, data; duplicate nodes: flag,
// record number), and one more child pointer follows the last entry.
struct NodeShape {
  int firstPointer;  // offset of the pointer left of entry 1: 1, or 6 after count and live count
  int entrySize;     // e, or 9
  int capacity;      // 17, or D
  int nodeSize;      // B
  bool wideCount;    // the count is an INTEGER (duplicate nodes), not a byte
};
NodeShape keyNodeShape(const IndexGeometry& g);
NodeShape duplicateNodeShape(const IndexGeometry& g);

// A LONG in place, little-endian.
inline int32_t longAt(const char* at) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint8_t>(at[0])) |
                              static_cast<uint32_t>(static_cast<uint8_t>(at[1])) << 8 |
                              static_cast<uint32_t>(static_cast<uint8_t>(at[2])) << 16 |
                              static_cast<uint32_t>(static_cast<uint8_t>(at[3])) << 24);
}

// Read access to one node's bytes. A count beyond the capacity (a damaged node) is
// taken as the capacity, so no access leaves the node.
class NodeView {
 public:
  NodeView(const char* bytes, const NodeShape& shape) : bytes_(bytes), shape_(&shape) {}

  int count() const {
    int c = shape_->wideCount
                ? static_cast<int16_t>(static_cast<uint8_t>(bytes_[0]) | static_cast<uint8_t>(bytes_[1]) << 8)
                : static_cast<uint8_t>(bytes_[0]);
    return std::clamp(c, 0, shape_->capacity);
  }
  // Pointer i (0..count): left of entry i + 1; pointer count is right of the last entry.
  int32_t child(int i) const { return longAt(bytes_ + shape_->firstPointer + i * shape_->entrySize); }
  // Entry i, 1-based.
  char flag(int i) const { return bytes_[payloadOffset(i)]; }
  std::string_view key(int i, int keyLength) const { return {bytes_ + payloadOffset(i) + 1, size_t(keyLength)}; }
  // The LONG after the flag and key: a key node's data, a duplicate node's record number.
  int32_t number(int i, int keyLength) const { return longAt(bytes_ + payloadOffset(i) + 1 + keyLength); }
  int32_t liveCount() const { return longAt(bytes_ + 2); }  // duplicate nodes
  std::string_view payload(int i) const { return {bytes_ + payloadOffset(i), size_t(shape_->entrySize - 4)}; }
  const char* bytes() const { return bytes_; }

 protected:
  int payloadOffset(int i) const { return shape_->firstPointer + (i - 1) * shape_->entrySize + 4; }
  const char* bytes_;
  const NodeShape* shape_;
};

// Write access: the node's bytes are exactly B long.
class NodeEdit : public NodeView {
 public:
  NodeEdit(char* bytes, const NodeShape& shape) : NodeView(bytes, shape), edit_(bytes) {}

  void setCount(int c);
  void setChild(int i, int32_t node);
  void setFlag(int i, char flag) { edit_[payloadOffset(i)] = flag; }
  void setNumber(int i, int keyLength, int32_t value);
  void setLiveCount(int32_t value);
  // Puts a new entry after entry `after`, with the given pointers left and right of it;
  // the entries behind it move one place on. The node must have room.
  void insertEntry(int after, int32_t left, std::string_view payload, int32_t right);
  // Rewrites the node with the given entries [from, to] of source and the pointers
  // around them, keeping the source's bytes before the first pointer (count, live count).
  void takeEntries(const NodeView& source, int from, int to);
  void copyFrom(const NodeView& source);
  // A node holding one entry between two children (a split root).
  void makeRoot(int32_t left, std::string_view payload, int32_t right);

 private:
  char* edit_;
};

}  // namespace kl
