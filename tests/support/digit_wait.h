#pragma once
// A key-script pause that outlasts a menu's wait for a further digit, so that the digits
// typed before it make the whole number and the next key is taken on its own.
#include <string>

#include "main/text/choice_list.h"

namespace kl::testing {

inline const std::string kAfterDigits = "{wait " + std::to_string(kNumberReturnMs + 100) + "}";

}  // namespace kl::testing
