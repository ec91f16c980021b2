// Arbitrary leftovers of interrupted work (RECOVER.INF, the old definition and data of a
// reformat, a form's definition, data, old data of a pack and index, the form directory
// and its safety copy): start-up recovery and then auto pack never crash nor hang, and a
// second recovery finds nothing left to change.
#include <cstdint>
#include <cstdlib>
#include <map>

#include "main/storage/auto_pack.h"
#include "main/storage/form_storage.h"
#include "main/storage/recover_interrupted_work.h"
#include "tests/fuzz/fuzz_files.h"

namespace {

const char* const kFiles[] = {"RECOVER.INF", "OLD\xFF.DEF", "TEMP\xFF.DAT", "F.DEF",          "F.DAT",
                              "F.PAK",       "F.1",         "BASE.DIR",     "BASEDIR\xFF.TMP"};

std::map<std::string, std::string> everyFile(kl::FileSystem& fs) {
  std::map<std::string, std::string> files;
  for (const kl::DirectoryEntry& e : fs.find("*"))
    if (!e.isDirectory) files[e.name] = fs.readWholeFile(e.name);
  return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto parts = kl::fuzz::inputParts(std::string_view(reinterpret_cast<const char*>(data), size), std::size(kFiles));
  auto& fs = kl::fuzz::scratchFiles();
  for (const kl::DirectoryEntry& e : fs.find("*"))
    if (!e.isDirectory) fs.remove(e.name);
  // An empty part is a file that is not there.
  for (size_t i = 0; i < std::size(kFiles); ++i)
    if (!parts[i].empty()) fs.writeWholeFile(kFiles[i], parts[i]);
  kl::fuzz::QuietReport report;
  kl::FormStorage storage(fs, report);
  kl::recoverInterruptedWork(storage);
  auto recovered = everyFile(fs);
  kl::recoverInterruptedWork(storage);
  if (everyFile(fs) != recovered) std::abort();
  kl::autoPack(storage);
  return 0;
}
