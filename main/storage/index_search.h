#pragma once
// What a search looks for, as a comparison of a stored key with the wanted value: below
// zero when the key sorts before every match, zero when it matches.
#include <functional>
#include <string_view>

namespace kl {

using KeyTarget = std::function<int(std::string_view key)>;

// matchClass 'T': keys that start with the text; 'E': keys equal to the text (case and
// trailing blanks ignored both times); 'N': keys equal to the DOUBLE in value.
KeyTarget searchTarget(std::string_view value, int keyLength, char matchClass);

}  // namespace kl
