#pragma once
// Index files for tests: one written through IndexStore in a headless system, and a
// reader that decodes a file straight from its documented layout, independently of the
// code under test.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "main/storage/index_store.h"
#include "tests/support/headless_system.h"
#include "tests/support/storage_report_log.h"

namespace kl::testing {

class IndexImage {
 public:
  IndexImage(std::string bytes, int keyLength);

  int32_t lastNode() const;
  int32_t liveEntries() const;
  int32_t deletedEntries() const;
  int nodeSize() const { return nodeSize_; }
  size_t size() const { return bytes_.size(); }

  // Child pointers and entries in order: "0 ABC:5 0 DEF:*3 0", where "*3" is a group
  // with its duplicate root in node 3 and keys are shown without trailing blanks.
  std::string keyNode(int n) const;
  // "live 2: 0 L3 0 D7 0".
  std::string duplicateNode(int n) const;
  // Every byte of node n after its last child pointer is zero.
  bool tailIsZero(int n, bool duplicate) const;

 private:
  std::string bytes_;
  int k_;
  int nodeSize_;
};

// A headless system with one index file "TEST.1" of key length k and class c. What the
// index store reports is logged (and passed on to the screen where a test wants it).
struct IndexFixture {
  IndexFixture(int keyLength, char keyClass) : k(keyLength), keyClass(keyClass) {}

  HeadlessSystem system;
  StorageReportLog report;
  IndexStore indexes{system.files, report};
  std::string file = "TEST.1";
  int k;
  char keyClass;

  // Keys given as text are padded with blanks to k.
  std::string key(std::string_view text) const;
  void insert(std::string_view text, int32_t record);
  void append(std::string_view text, int32_t record);
  // False when the delete reported an inconsistent index.
  bool remove(std::string_view text, int32_t record);

  // Every record number a walk delivers until 0.
  std::vector<int32_t> walkForward(std::string_view mode = " ");
  std::vector<int32_t> walkBackward(std::string_view mode = " ");
  // A search followed by continued searches until 0.
  std::vector<int32_t> searchAll(std::string_view value, char matchClass);

  std::string bytes() const;
  IndexImage image() const { return IndexImage(bytes(), k); }
};

}  // namespace kl::testing
