#pragma once
// What the spelling checker offers for a word the dictionaries lack: the words of its
// phonetic group, the one most like it preselected, and the replacement written with the
// typed word's capitals.
#include <string>
#include <string_view>
#include <vector>

namespace kl {

// The letters of word (each position counted once) that occur anywhere in the
// suggestion, less 1 when the two begin with different letters.
int suggestionScore(std::string_view word, std::string_view suggestion);

// The list: "1   Leave it...", "2   Edit it...", "3   Add to Dictionary..." and then each
// suggestion as its number (from 4) padded to 4 and the word padded to 23.
std::vector<std::string> suggestionItems(const std::vector<std::string>& suggestions);

// The item preselected: 1, or the best-scoring suggestion's item (the first of equals).
int preselectedItem(std::string_view word, const std::vector<std::string>& suggestions);

// The suggestion all in capitals when the typed word ends in a capital; with a capital
// first letter when the typed word begins with a character below "[" (a capital or no
// letter); otherwise as it stands.
std::string replacementFor(std::string_view typed, std::string_view suggestion);

}  // namespace kl
