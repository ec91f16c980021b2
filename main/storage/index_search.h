#pragma once
// What a search looks for, as a comparison of a stored key with the wanted value: below
// zero when the key sorts before every match, zero when it matches.
#include <string>
#include <string_view>

#include "main/storage/index_format.h"

namespace kl {

class KeyTarget {
 public:
  // matchClass 'T': keys that start with the text; 'E': keys equal to the text (case and
  // trailing blanks ignored both times); 'N': keys equal to the DOUBLE in value.
  KeyTarget(std::string_view value, int keyLength, char matchClass);

  int operator()(std::string_view key) const {
    switch (matchClass_) {
      case 'N': return compareNumbers(keyNumber(key), number_);
      case 'T': return comparePrefix(key, wanted_);
      default: return compareFolded(key, wanted_);
    }
  }

 private:
  char matchClass_;
  std::string wanted_;  // 'T': the folded text; 'E': the text padded to the key length
  double number_ = 0;
};

}  // namespace kl
