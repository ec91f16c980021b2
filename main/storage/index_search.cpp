#include "main/storage/index_search.h"

#include "platform/bytes.h"

namespace kl {

KeyTarget::KeyTarget(std::string_view value, int keyLength, char matchClass)
    : matchClass_(matchClass == 'N' || matchClass == 'T' ? matchClass : 'E') {
  size_t k = keyLength > 0 ? static_cast<size_t>(keyLength) : 0;
  if (matchClass_ == 'N') {
    number_ = keyNumber(value.substr(0, 8));
  } else if (matchClass_ == 'T') {
    // Without its trailing blanks the text ends in a character a matching key holds at
    // the same place, so the key's own trailing blanks never matter.
    wanted_ = upperCase(trimRight(value.substr(0, k)));
  } else {
    wanted_ = padText(value.substr(0, k), k);
  }
}

}  // namespace kl
