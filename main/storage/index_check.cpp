/*
 * Tests whether a form's index files agree with its data file, changing neither. compareIndexes
 * reads the data file and each index whole into memory, lists the (value, record) pairs the live
 * records call for, and ticks them off against the entries a walk of the index tree finds. The
 * walk runs in key order and carries the last key and record seen from node to node, so order is
 * tested across the whole tree. Damage becomes text in a list of faults, and the walk goes on with
 * what it can still reach.
 */
#include "main/storage/index_check.h"

#include <map>
#include <optional>
#include <set>

#include "main/storage/decimal_digits.h"
#include "main/storage/index_format.h"
#include "platform/bytes.h"

namespace kl {

namespace {

// Class 'N' keys compare as doubles, others with letter case folded, so "Abc" and "ABC" count as
// equal.
int compareKeys(std::string_view a, std::string_view b, char keyClass) {
  if (keyClass == 'N') {
    double x = getDouble(a, 0), y = getDouble(b, 0);
    return x < y ? -1 : y < x ? 1 : 0;
  }
  std::string ua = upperCase(a), ub = upperCase(b);
  return ua < ub ? -1 : ub < ua ? 1 : 0;
}

// Walks the tree from node 0 by the layout alone, trusting no count or pointer.
class TreeReader {
 public:
  // A key entry takes k + 9 bytes: a 4-byte child pointer, a flag byte, the key and a 4-byte data
  // field. A node is a count byte, room for 17 entries and a last child pointer, so k = 10 gives
  // entries of 19 bytes and nodes of 17 x 19 + 5 = 328.
  TreeReader(std::string_view bytes, int k, char keyClass, std::vector<std::string>& faults)
      : bytes_(bytes),
        k_(size_t(k)),
        e_(size_t(k) + 9),
        b_(17 * (size_t(k) + 9) + 5),
        keyClass_(keyClass),
        faults_(faults) {
    lastNode_ = bytes.size() >= 4 ? getLong(bytes, 0) : 0;
  }

  // Good for one call per reader: the result is moved out and the visited nodes stay marked.
  IndexContents contents() {
    if (bytes_.size() > kIndexHeaderArea) keyNode(0, 0);
    return std::move(out_);
  }

 private:
  // An empty view tells the caller to skip the node. Key nodes and duplicate nodes share one
  // numbering and one block size, so both kinds come through here.
  std::string_view node(int32_t n) {
    if (n < 0 || n > lastNode_ || kIndexHeaderArea + size_t(n) * b_ >= bytes_.size()) {
      fault("a pointer to node " + std::to_string(n) + " past the last node");
      return {};
    }
    // A second visit is refused, which stops pointer loops and keeps a shared subtree from being
    // counted twice.
    if (!seen_.insert(n).second) {
      fault("node " + std::to_string(n) + " is reached twice");
      return {};
    }
    std::string_view v = bytes_.substr(kIndexHeaderArea + size_t(n) * b_, b_);
    return v.size() == b_ ? v : std::string_view{};
  }

  void keyNode(int32_t n, int depth) {
    if (depth > 64) return fault("a path deeper than any tree");
    std::string_view v = node(n);
    if (v.empty()) return;
    int count = static_cast<uint8_t>(v[0]);
    // Tested before the loop, because the entry offsets are computed from this count.
    if (count > kKeyNodeCapacity)
      return fault("node " + std::to_string(n) + " holds " + std::to_string(count) + " entries");
    // A node with count entries has count + 1 children; the extra pass visits the rightmost child
    // and then breaks. Pointer 0 means no child, as node 0 is the root.
    for (int i = 1; i <= count + 1; ++i) {
      size_t at = 1 + size_t(i - 1) * e_;
      if (int32_t child = getLong(v, at)) keyNode(child, depth + 1);
      if (i > count) break;
      std::string key(v.substr(at + 5, k_));
      // Equal keys are a fault too: records sharing a key belong in one entry's duplicate tree.
      if (lastKey_ && compareKeys(*lastKey_, key, keyClass_) >= 0)
        fault("keys out of order in node " + std::to_string(n));
      lastKey_ = key;
      int32_t data = getLong(v, at + 5 + k_);
      if (v[at + 4] == kSingleEntry) {
        if (data != kDeletedEntry)
          out_.live.push_back({key, data});
        else
          ++out_.deleted;
      } else {
        // Each duplicate tree starts afresh, so its record numbers must rise strictly from at
        // least 1. Here data is the number of the tree's root node, not a record.
        lastRecord_ = 0;
        duplicateNode(data, key, depth + 1);
      }
    }
  }

  void duplicateNode(int32_t n, const std::string& key, int depth) {
    if (depth > 64) return fault("a path deeper than any tree");
    std::string_view v = node(n);
    if (v.empty()) return;
    int count = getInteger(v, 0);
    // Entries of 9 bytes lie between a 6-byte start and a final 4-byte child pointer, and the
    // capacity is kept odd: k = 1 gives a 175-byte node, 165 / 9 = 18, hence 17.
    int capacity = int((b_ - 10) / 9);
    if (capacity % 2 == 0) --capacity;
    if (count < 0 || count > capacity)
      return fault("duplicate node " + std::to_string(n) + " holds " + std::to_string(count));
    for (int i = 1; i <= count + 1; ++i) {
      size_t at = 6 + size_t(i - 1) * 9;
      if (int32_t child = getLong(v, at)) duplicateNode(child, key, depth + 1);
      if (i > count) break;
      int32_t record = getLong(v, at + 5);
      if (record <= lastRecord_) fault("records out of order in duplicate node " + std::to_string(n));
      lastRecord_ = record;
      if (v[at + 4] == kLiveDuplicate)
        out_.live.push_back({key, record});
      else
        ++out_.deleted;
    }
  }

  void fault(const std::string& what) { faults_.push_back(what); }

  std::string_view bytes_;
  size_t k_, e_, b_;
  char keyClass_;
  std::vector<std::string>& faults_;
  int32_t lastNode_ = 0;
  std::set<int32_t> seen_;
  std::optional<std::string> lastKey_;
  int32_t lastRecord_ = 0;
  IndexContents out_;
};

// A numeric key of eight blanks is shown as empty text instead of being decoded as a number.
std::string shown(const std::string& file, std::string_view key, char keyClass, int32_t record) {
  std::string value = keyClass == 'N' && key != std::string(8, ' ') ? plainNumberText(keyNumber(key)) : trimRight(key);
  return file + " " + value + " #" + std::to_string(record);
}

}  // namespace

// Faults are appended to the caller's list, which is not cleared first.
IndexContents readIndexContents(std::string_view bytes, int keyLength, char keyClass,
                                std::vector<std::string>& faults) {
  return TreeReader(bytes, keyLength, keyClass, faults).contents();
}

std::vector<IndexEntry> liveIndexEntries(std::string_view bytes, int keyLength, char keyClass,
                                         std::vector<std::string>& faults) {
  return readIndexContents(bytes, keyLength, keyClass, faults).live;
}

// One line per finding; an empty string means that no disagreement was found.
std::string IndexAgreement::describe() const {
  std::string out;
  auto list = [&](const char* what, const std::vector<std::string>& items) {
    for (const std::string& i : items) out += std::string(what) + ": " + i + "\n";
  };
  list("missing", missing);
  list("repeated", repeated);
  list("stale", stale);
  list("tree", tree);
  list("counts", counts);
  return out;
}

IndexAgreement compareIndexes(FileSystem& files, const FormDefinition& form) {
  IndexAgreement result;
  std::string data = files.exists(form.dataFile) ? files.readWholeFile(form.dataFile) : "";
  size_t length = size_t(form.recordLength);
  // Integer division drops a partial record at the end: 65 bytes at length 20 are 3 records.
  size_t count = length ? data.size() / length : 0;
  for (int f = 1; f <= form.fields.fieldCount(); ++f) {
    const FieldDescriptor& field = form.fields[f];
    if (!field.isIndexed() || field.length <= 0) continue;
    std::string file = form.directory + trimRight(field.indexFile);
    // (value, record) of every live record, and how often the index holds it. Text keys
    // that differ in letter case only are one key, which the index keeps as it was first
    // given: they are matched folded.
    auto keyOf = [&](std::string_view key) { return field.keyClass == 'T' ? upperCase(key) : std::string(key); };
    std::map<std::pair<std::string, int32_t>, int> expected;
    for (size_t r = 0; r < count; ++r) {
      std::string_view record = std::string_view(data).substr(r * length, length);
      if (record[0] == 'L')
        expected[{keyOf(record.substr(size_t(field.offset), size_t(field.length))), int32_t(r + 1)}] = 0;
    }
    // A missing index file reads as empty, so every live record is then reported missing and the
    // header test below is skipped.
    std::string bytes = files.exists(file) ? files.readWholeFile(file) : "";
    size_t treeFaults = result.tree.size();
    IndexContents contents = readIndexContents(bytes, field.length, field.keyClass, result.tree);
    // The reader's messages name no file, so those added by this field get the name here; earlier
    // ones already have theirs.
    for (size_t i = treeFaults; i < result.tree.size(); ++i) result.tree[i] = file + " " + result.tree[i];
    for (const IndexEntry& e : contents.live) {
      // Not found means that the record is deleted, lies past the end of the data or now holds
      // another value.
      auto it = expected.find({keyOf(e.key), e.record});
      if (it == expected.end())
        result.stale.push_back(shown(file, e.key, field.keyClass, e.record));
      else if (++it->second == 2)
        result.repeated.push_back(shown(file, e.key, field.keyClass, e.record));
    }
    for (const auto& [entry, seen] : expected)
      if (seen == 0) result.missing.push_back(shown(file, entry.first, field.keyClass, entry.second));
    if (bytes.size() >= 12) {
      IndexHeader header = parseIndexHeader(bytes);
      // The deleted count counts deletions: a duplicate group whose last record goes
      // becomes one deleted entry, so the tree may show fewer than the header counts.
      if (header.liveEntries != int64_t(contents.live.size()) || header.deletedEntries < contents.deleted)
        result.counts.push_back(file + " counts " + std::to_string(header.liveEntries) + " live and " +
                                std::to_string(header.deletedEntries) + " deleted entries, the tree holds " +
                                std::to_string(contents.live.size()) + " and " + std::to_string(contents.deleted));
    }
  }
  return result;
}

}  // namespace kl
