// Arbitrary text files: readLine and message blocks never read out of bounds and
// always move forward.
#include <cstdint>
#include <cstdlib>

#include "main/console/message_file.h"
#include "platform/read_line.h"
#include "tests/fuzz/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& fs = kl::fuzz::scratchFiles();
  fs.writeWholeFile("INPUT.TXT", std::string_view(reinterpret_cast<const char*>(data), size));
  auto f = fs.open("INPUT.TXT", kl::OpenMode::Read);
  while (!f->atEnd()) {
    uint64_t before = f->position();
    std::string line = kl::readLine(*f);
    if (f->position() <= before || line.size() > 856) std::abort();
  }
  auto block = kl::readMessageBlock(fs, "INPUT.TXT", size / 2, 20);
  if (block.size() != 20) std::abort();
  return 0;
}
