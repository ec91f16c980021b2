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
    wanted_ = value.substr(0, k);
    while (!wanted_.empty() && wanted_.back() == ' ') wanted_.remove_suffix(1);
  } else if (value.size() >= k) {
    wanted_ = value.substr(0, k);
  } else {
    padded_ = padText(value, k);
    wanted_ = padded_;
  }
  if (wanted_.size() >= 8) head_ = foldedHead(wanted_.data());
}

}  // namespace kl
