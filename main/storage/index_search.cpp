#include "main/storage/index_search.h"

#include <string>

#include "main/storage/index_format.h"
#include "platform/bytes.h"

namespace kl {

KeyTarget searchTarget(std::string_view value, int keyLength, char matchClass) {
  size_t k = keyLength > 0 ? static_cast<size_t>(keyLength) : 0;
  if (matchClass == 'N') {
    std::string number(value.substr(0, 8));
    return [number](std::string_view key) { return compareKeys(key, number, 'N'); };
  }
  if (matchClass == 'T') {
    // Without its trailing blanks the text ends in a character a matching key holds at
    // the same place, so the key's own trailing blanks never matter.
    std::string prefix = upperCase(trimRight(value.substr(0, k)));
    return [prefix](std::string_view key) { return comparePrefix(key, prefix); };
  }
  std::string padded = padText(value.substr(0, k), k);
  return [padded](std::string_view key) { return compareKeys(key, padded, 'T'); };
}

}  // namespace kl
