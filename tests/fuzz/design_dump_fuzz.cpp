// Arbitrary system files shown as text by the designer: a dump of any bytes, as any kind
// of file, never fails, crashes or reads out of bounds.
#include <cstdint>
#include <cstdlib>

#include "tests/fuzz/fuzz_files.h"
#include "tools/kldesign/dump_command.h"

namespace {

const char* const kNames[] = {"FUZZ.DEF", "FUZZ.PRO", "MENUS.DAT", "RELATION.DAT", "FUZZ.DAT",
                              "FUZZ.1",   "BASE.DIR", "PROC.DIR",  "CHOICES.DIR",  "FUZZ.CHO",
                              "KL.C1",    "MENUS1",   "KL.MSG",    "KL.PRS",       "FUZZ.TXT"};

}  // namespace

// The first byte picks the kind of file; then come the file and the definition FUZZ.DEF
// that records and indexes are read with (parts as in inputParts).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string menus = kl::fuzz::sampleFile("KL.MEN");
  static const std::string relations = kl::fuzz::sampleFile("KL.REL");
  if (size < 1) return 0;
  const std::string name = kNames[data[0] % std::size(kNames)];
  auto parts = kl::fuzz::inputParts(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1), 2);
  auto& fs = kl::fuzz::scratchFiles();
  fs.writeWholeFile("KL.MEN", menus);
  fs.writeWholeFile("KL.REL", relations);
  fs.writeWholeFile("FUZZ.DEF", parts[1]);
  fs.writeWholeFile(name, parts[0]);
  if (kl::design::dumpFile(fs, name).empty()) std::abort();
  fs.remove(name);
  return 0;
}
