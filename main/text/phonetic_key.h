#pragma once
// The phonetic key of a word: a short code under which similar-sounding spellings meet
// (night and nite both give "nt"). The main dictionary is grouped by it, and a word the
// dictionaries lack gets the words of its key's group as suggestions.
#include <string>
#include <string_view>

namespace kl {

// The key of a lower-case word, at most 5 characters of the class letters
// a b c f g l n p r t v w. Characters other than a..z (apostrophes, and the accented
// letters of code page 437) match no rule and add nothing, so "café" has the key of "caf".
std::string phoneticKey(std::string_view word);

}  // namespace kl
