// Arbitrary word lists become dictionaries in which every stored word is found through
// the index the build wrote; arbitrary bytes read as a dictionary and as its index find
// groups without a crash, and no suggestion holds a separator.
#include <cstdint>
#include <cstdlib>

#include "main/text/main_dictionary.h"
#include "main/text/phonetic_key.h"
#include "tools/kldesign/dictionary_builder.h"
#include "tools/kldesign/memory_file.h"

namespace {

// Walks the dictionary as plain text to list its words, but looks each one up in the stored bytes
// through the index, so both views have to agree.
void checkBuiltDictionary(std::string_view list) {
  kl::design::DictionaryBuild build = kl::design::buildDictionary(list);
  if (build.dictionary.size() > kl::kDictionaryCapacity || build.index.size() != kl::kDictionaryIndexLines)
    std::abort();
  kl::design::MemoryFile file(build.dictionary);
  const std::string text = kl::shiftOutOfDictionary(build.dictionary);
  size_t stored = 0;
  for (size_t from = 0; from < text.size();) {
    // The search starts one past the group's start because later groups begin with their own
    // semicolon; starting on it would find it again and never advance.
    size_t end = std::min(text.find(';', from + 1), text.size());
    std::string group = text.substr(from, end - from);
    // What stands before the first colon is skipped, and a colon closes each word: ";x:one:two:"
    // yields one and two.
    for (size_t at = group.find(':') + 1; at < group.size();) {
      size_t colon = group.find(':', at);
      std::string word = group.substr(at, colon - at);
      if (!kl::findDictionaryGroup(file, build.index, kl::phoneticKey(word)).holds(word)) std::abort();
      ++stored;
      at = colon + 1;
    }
    from = end;
  }
  // Catches words lost or stored twice, which the lookups alone would not show.
  if (stored != build.kept) std::abort();
}

// The first half of the input serves as the dictionary and the second as its index, cut into at
// most 21 lines. A line's first byte sets its length, 1 to 6 bytes: "a" is 97, and 1 + 97 % 6 = 2.
void readAsDictionary(std::string_view bytes) {
  size_t split = bytes.size() / 2;
  kl::design::MemoryFile file(std::string(bytes.substr(0, split)));
  std::vector<std::string> index;
  std::string_view rest = bytes.substr(split);
  for (size_t i = 0; i < 21 && !rest.empty(); ++i) {
    size_t n = std::min<size_t>(rest.size(), 1 + static_cast<unsigned char>(rest[0]) % 6);
    index.emplace_back(rest.substr(0, n));
    rest.remove_prefix(n);
  }
  for (std::string_view key : {"", "a", "tg", "nt", "wwwww"}) {
    for (const std::string& word : kl::findDictionaryGroup(file, index, key).words)
      if (word.empty() || word.find_first_of(";:") != std::string::npos) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  checkBuiltDictionary(bytes);
  readAsDictionary(bytes);
  return 0;
}
