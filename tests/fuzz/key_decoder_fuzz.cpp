// Arbitrary terminal input: every byte string decodes without a crash, in one piece or
// fed in chunks, and every key it gives has a text.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (const auto& k : kl::decodeKeys(bytes))
    if (k.text.empty()) std::abort();
  kl::KeyDecoder d;
  for (size_t i = 0; i < size; i += 3) {
    d.feed(bytes.substr(i, 3));
    while (auto k = d.next(i % 2 == 0))
      if (k->text.empty()) std::abort();
  }
  return 0;
}
