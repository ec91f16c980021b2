#pragma once
// What a search looks for, as a comparison of a stored key with the wanted value: below
// zero when the key sorts before every match, zero when it matches.
#include <cstdint>
#include <string>
#include <string_view>

#include "main/storage/index_format.h"

namespace kl {

// It refers to the value it was made from, which must outlive it; a search makes one per
// call, so it copies nothing unless the value must be padded.
class KeyTarget {
 public:
  // matchClass 'T': keys that start with the text; 'E': keys equal to the text (case and
  // trailing blanks ignored both times); 'N': keys equal to the DOUBLE in value.
  KeyTarget(std::string_view value, int keyLength, char matchClass);
  KeyTarget(const KeyTarget&) = delete;
  KeyTarget& operator=(const KeyTarget&) = delete;

  int operator()(std::string_view key) const {
    if (matchClass_ == 'N') return compareNumbers(keyNumber(key), number_);
    // A descent compares a key with the target a dozen times: the first eight bytes,
    // folded at once, tell most keys apart.
    if (wanted_.size() >= 8 && key.size() >= 8) {
      uint64_t head = foldedHead(key.data());
      if (head != head_) return head < head_ ? -1 : 1;
    }
    return matchClass_ == 'T' ? comparePrefix(key, wanted_) : compareFolded(key, wanted_);
  }

 private:
  char matchClass_;
  // 'T': the text without its trailing blanks; 'E': the text at the key length.
  std::string_view wanted_;
  std::string padded_;  // 'E': the text padded, when it is shorter than the key
  uint64_t head_ = 0;   // foldedHead of wanted_, when it has eight bytes
  double number_ = 0;
};

}  // namespace kl
