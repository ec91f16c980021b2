// Arbitrary prepared form images: the reader never reads out of bounds and gives no image,
// or one whose field table has the system entries of its purpose.
#include <cstdint>
#include <cstdlib>

#include "main/storage/prepared_image.h"
#include "tests/fuzz/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& fs = kl::fuzz::scratchFiles();
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The definition is read first and must be there; the image is read through before it
  // is compared with it.
  fs.writeWholeFile("FORM.DEF", bytes);
  fs.writeWholeFile("FORM.PPR", bytes);
  for (kl::ImagePurpose purpose : {kl::ImagePurpose::EntryScreen, kl::ImagePurpose::InputScreen}) {
    auto image = kl::readPreparedImage(fs, "FORM", purpose, kl::FormLoadSettings{});
    int entries = purpose == kl::ImagePurpose::EntryScreen ? 3 : 2;
    if (image && image->form.fields.size() != image->form.fields.fieldCount() + entries) std::abort();
  }
  return 0;
}
