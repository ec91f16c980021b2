// Arbitrary index files: every walk, search and change ends, stays in bounds, and a walk
// never delivers more entries than the file has room for.
#include <cstdint>
#include <cstdlib>

#include "main/storage/index_store.h"
#include "platform/bytes.h"
#include "tests/fuzz/fuzz_files.h"

namespace {

// The first byte picks the key length and class; the rest is the file.
void run(const uint8_t* data, size_t size) {
  if (size < 1) return;
  int k = data[0] % 64;
  char keyClass = data[0] & 0x80 ? 'N' : 'T';
  auto& fs = kl::fuzz::scratchFiles();
  std::string_view file(reinterpret_cast<const char*>(data + 1), size - 1);
  fs.writeWholeFile("INPUT.1", file);
  kl::fuzz::QuietReport report;
  kl::IndexStore indexes(fs, report);

  kl::IndexGeometry g = kl::indexGeometry(k);
  size_t room = (file.size() / size_t(g.nodeSize) + 1) * size_t(std::max(17, g.duplicateCapacity)) + 1;
  for (const char* mode : {" ", "U", "D"}) {
    for (bool forward : {true, false}) {
      forward ? indexes.rewindIndex("INPUT.1", k) : indexes.windToEnd("INPUT.1", k);
      size_t delivered = 0;
      while ((forward ? indexes.nextEntry("INPUT.1", k, mode, delivered == 0)
                      : indexes.previousEntry("INPUT.1", k, mode, delivered == 0)) != 0)
        if (++delivered > room) std::abort();
    }
  }
  std::string key = kl::padText("AB", size_t(k));
  for (char matchClass : {'T', 'E', 'N'}) {
    size_t delivered = 0;
    for (int state2 = 1; indexes.searchKey("INPUT.1", k, key, state2, matchClass) != 0; state2 = 2)
      if (++delivered > room) std::abort();
  }
  indexes.insertKey("INPUT.1", k, key + kl::longBytes(3), keyClass);
  indexes.insertAppendedKey("INPUT.1", k, key + kl::longBytes(1 << 30), keyClass);
  indexes.insertKey("INPUT.1", k, kl::padText("ZZ", size_t(k)) + kl::longBytes(5), keyClass);
  indexes.deleteKey("INPUT.1", k, key, 3, keyClass);
  indexes.deleteKey("INPUT.1", k, key, 7, keyClass);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  run(data, size);
  return 0;
}
