/*
 * Decodes the bytes of an index file into readable text and drives an IndexStore over one file
 * with a fixed key length and class. The image works on its own copy of the bytes, so it shows the
 * file as it was when taken. Key nodes and duplicate nodes share one node size and one numbering,
 * and the caller has to know which kind a node is. The fixture's walks and searches all move the
 * store's single cursor, so each one positions it first.
 */
#include "tests/storage/index_test_support.h"

#include <gtest/gtest.h>

#include "platform/bytes.h"

namespace kl::testing {

// A node has room for 17 entries of keyLength + 9 bytes (child 4, flag 1, key, record or group
// root 4), plus a count byte and a last child of 4. Key length 4 gives 17 * 13 + 5 = 226.
IndexImage::IndexImage(std::string bytes, int keyLength)
    : bytes_(std::move(bytes)), k_(keyLength), nodeSize_(17 * (keyLength + 9) + 5) {}

int32_t IndexImage::lastNode() const { return getLong(bytes_, 0); }
int32_t IndexImage::liveEntries() const { return getLong(bytes_, 4); }
int32_t IndexImage::deletedEntries() const { return getLong(bytes_, 8); }

std::string IndexImage::keyNode(int n) const {
  size_t at = 99 + static_cast<size_t>(n) * static_cast<size_t>(nodeSize_);
  // The start is clamped to the file size, since substr throws when it begins past the end.
  std::string_view node = std::string_view(bytes_).substr(std::min(at, bytes_.size()));
  int count = node.empty() ? 0 : static_cast<uint8_t>(node[0]);
  size_t e = static_cast<size_t>(k_) + 9;
  std::string out;
  for (int i = 1; i <= count; ++i) {
    // With k = 3 an entry is 12 bytes: entry 1 starts at 1, entry 2 at 13 with its flag at 17, key
    // at 18 and record at 21.
    size_t entry = 1 + static_cast<size_t>(i - 1) * e;
    out += std::to_string(getLong(node, entry)) + " ";
    out += trimRight(node.substr(entry + 5, static_cast<size_t>(k_))) + ":";
    if (node[entry + 4] == 1) out += "*";
    out += std::to_string(getLong(node, entry + 5 + static_cast<size_t>(k_))) + " ";
  }
  return out + std::to_string(getLong(node, 1 + static_cast<size_t>(count) * e));
}

// The layout differs from a key node: a two-byte count, the live count at 2, then 9-byte entries
// from 6. Two entries start at 6 and 15, and the last child is at 24.
std::string IndexImage::duplicateNode(int n) const {
  size_t at = 99 + static_cast<size_t>(n) * static_cast<size_t>(nodeSize_);
  std::string_view node = std::string_view(bytes_).substr(std::min(at, bytes_.size()));
  int count = getInteger(node, 0);
  std::string out = "live " + std::to_string(getLong(node, 2)) + ":";
  for (int i = 1; i <= count; ++i) {
    size_t entry = 6 + static_cast<size_t>(i - 1) * 9;
    out += " " + std::to_string(getLong(node, entry)) + " " + std::string(1, node[entry + 4]) +
           std::to_string(getLong(node, entry + 5));
  }
  return out + " " + std::to_string(getLong(node, 6 + static_cast<size_t>(count) * 9));
}

// Node n must exist in the file, as the start is not clamped here.
bool IndexImage::tailIsZero(int n, bool duplicate) const {
  size_t at = 99 + static_cast<size_t>(n) * static_cast<size_t>(nodeSize_);
  std::string_view node = std::string_view(bytes_).substr(at, static_cast<size_t>(nodeSize_));
  size_t end = duplicate ? 6 + static_cast<size_t>(getInteger(node, 0)) * 9 + 4
                         : 1 + static_cast<size_t>(static_cast<uint8_t>(node[0])) * (static_cast<size_t>(k_) + 9) + 4;
  return node.substr(end).find_first_not_of('\0') == std::string_view::npos;
}

namespace {
// A walk that never ends is a fault of its own; stop it rather than hang the test.
bool keepGoing(const std::vector<int32_t>& delivered) {
  if (delivered.size() < 1000000) return true;
  // This marks the test as failed without leaving it; the false returned is what ends the caller's
  // loop.
  ADD_FAILURE() << "the walk does not end";
  return false;
}
}  // namespace

std::string IndexFixture::key(std::string_view text) const {
  // Eight bytes in class N are already a stored number and must pass through unchanged.
  if (keyClass == 'N' && text.size() == 8) return std::string(text);
  return padText(text, static_cast<size_t>(k));
}

void IndexFixture::insert(std::string_view text, int32_t record) {
  // The record number follows the key directly, so the key has to be exactly k bytes long.
  indexes.insertKey(file, k, key(text) + longBytes(record), keyClass);
}

void IndexFixture::append(std::string_view text, int32_t record) {
  indexes.insertAppendedKey(file, k, key(text) + longBytes(record), keyClass);
}

// Success is judged by the report log: a delete that adds no inconsistency counts as done.
bool IndexFixture::remove(std::string_view text, int32_t record) {
  size_t reported = report.inconsistentIndexes.size();
  indexes.deleteKey(file, k, key(text), record, keyClass);
  return report.inconsistentIndexes.size() == reported;
}

std::vector<int32_t> IndexFixture::walkForward(std::string_view mode) {
  std::vector<int32_t> out;
  indexes.rewindIndex(file, k);
  // The first-call flag is set once only. Without it, mode "U" would leave the first group before
  // delivering its record.
  for (bool first = true;; first = false) {
    int32_t r = indexes.nextEntry(file, k, mode, first);
    if (r == 0 || !keepGoing(out)) return out;
    out.push_back(r);
  }
}

std::vector<int32_t> IndexFixture::walkBackward(std::string_view mode) {
  std::vector<int32_t> out;
  indexes.windToEnd(file, k);
  for (bool first = true;; first = false) {
    int32_t r = indexes.previousEntry(file, k, mode, first);
    if (r == 0 || !keepGoing(out)) return out;
    out.push_back(r);
  }
}

std::vector<int32_t> IndexFixture::searchAll(std::string_view value, char matchClass) {
  std::vector<int32_t> out;
  // State 1 starts the search and state 2 continues from where the last one stopped, so nothing
  // else may move the cursor in between.
  for (int state = 1;; state = 2) {
    int32_t r = indexes.searchKey(file, k, value, state, matchClass);
    if (r == 0 || !keepGoing(out)) return out;
    out.push_back(r);
  }
}

std::string IndexFixture::bytes() const { return system.dir.read(file); }

}  // namespace kl::testing
