// Arbitrary directory files: reading, looking up and inserting never read out of bounds,
// and an insert leaves whole records only.
#include <cstdint>
#include <cstdlib>

#include "main/storage/directory_files.h"
#include "main/storage/directory_insert.h"
#include "tests/fuzz/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& fs = kl::fuzz::scratchFiles();
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (std::string_view name : {kl::kFormDirectory, kl::kProcedureDirectory, kl::kChoiceDirectory})
    fs.writeWholeFile(name, bytes);
  size_t forms = kl::readFormDirectory(fs).size();
  kl::readProcedureDirectory(fs);
  kl::readChoiceDirectory(fs);
  kl::findForm(fs, bytes.substr(0, 20));
  kl::findChoiceList(fs, "Sizes");
  int at = kl::insertDirectoryEntry(fs, kl::kFormDirectory, 52, 20, 0, bytes.substr(0, 52));
  if (at < 1 || size_t(at) > forms + 1 || kl::readFormDirectory(fs).size() != forms + 1) std::abort();
  if (*fs.fileSize(kl::kFormDirectory) != std::max<uint64_t>((forms + 1) * 52, size)) std::abort();
  return 0;
}
