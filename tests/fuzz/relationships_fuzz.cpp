// Arbitrary relationship files, form directory and secondary definition: finding and
// resolving a relationship never crashes, hangs or reads out of bounds.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>

#include "main/admin/relationships.h"
#include "main/storage/directory_files.h"
#include "main/storage/form_storage.h"
#include "tests/fuzz/fuzz_files.h"

// Parts: RELATION.DAT, RELATION.6, BASE.DIR, the definition of every form BASE.DIR names.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto parts = kl::fuzz::inputParts(std::string_view(reinterpret_cast<const char*>(data), size), 4);
  auto& fs = kl::fuzz::scratchFiles();
  fs.writeWholeFile("RELATION.DAT", parts[0]);
  fs.writeWholeFile("RELATION.6", parts[1]);
  fs.writeWholeFile("BASE.DIR", parts[2]);
  for (const kl::FormDirectoryEntry& e : kl::readFormDirectory(fs)) {
    bool plain = !e.fileName.empty() && e.fileName.size() <= 8 &&
                 std::all_of(e.fileName.begin(), e.fileName.end(),
                             [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
    if (plain) fs.writeWholeFile(e.fileName + ".DEF", parts[3]);
  }
  kl::fuzz::QuietReport report;
  kl::FormStorage storage(fs, report);
  kl::FormDefinition owner = kl::relationForm();
  for (int32_t n = 0; n <= 3; ++n) kl::readRelationship(storage, n);
  kl::resolveRelationship(storage, "Orders", "Customer", owner.fields);
  kl::resolveRelationship(storage, std::string_view(parts[0]).substr(0, 20), parts[1].substr(0, 20), owner.fields);
  return 0;
}
