/*
 * Ranks and formats the words of a phonetic group by simple letter comparison, with item numbers
 * that the checker turns back into an index by subtracting 4.
 */
#include "main/text/suggestions.h"

#include "main/text/word_characters.h"
#include "platform/bytes.h"

namespace kl {

namespace {

// Must stay one more than the number of fixed items, and equal to the 4 that checkWord subtracts.
constexpr int kFirstSuggestionItem = 4;

bool isCapital(char c) { return lowerCaseWord(std::string(1, c))[0] != c; }

}  // namespace

// "fone" against "phone" shares o, n and e for 3, less 1 for the first letter, giving 2. Extra
// letters in the suggestion cost nothing.
int suggestionScore(std::string_view word, std::string_view suggestion) {
  int score = 0;
  for (char c : word)
    if (suggestion.find(c) != std::string_view::npos) ++score;
  if (!word.empty() && !suggestion.empty() && word[0] != suggestion[0]) --score;
  return score;
}

std::vector<std::string> suggestionItems(const std::vector<std::string>& suggestions) {
  std::vector<std::string> items = {"1   Leave it...............", "2   Edit it................",
                                    "3   Add to Dictionary......"};
  int number = kFirstSuggestionItem;
  for (const std::string& s : suggestions) items.push_back(padText(std::to_string(number++), 4) + padText(s, 23));
  return items;
}

int preselectedItem(std::string_view word, const std::vector<std::string>& suggestions) {
  int best = 1, bestScore = 0;
  for (size_t i = 0; i < suggestions.size(); ++i) {
    int score = suggestionScore(word, suggestions[i]);
    // The first suggestion is taken whatever its score, even -1; later ones must beat it. Scores
    // 2, 3, 3 give item 5.
    if (best == 1 || score > bestScore) {
      best = kFirstSuggestionItem + static_cast<int>(i);
      bestScore = score;
    }
  }
  return best;
}

std::string replacementFor(std::string_view typed, std::string_view suggestion) {
  std::string s(suggestion);
  if (typed.empty() || s.empty()) return s;
  // Tested before the first letter, so "NITE" gives "NIGHT" and "Nite" gives "Night"; a lone
  // capital counts as all capitals.
  if (isCapital(typed.back())) return upperCaseWord(s);
  // The unsigned cast keeps characters above 127 from comparing as negative and passing for
  // capitals.
  if (static_cast<unsigned char>(typed.front()) < '[') s[0] = upperCaseWord(s.substr(0, 1))[0];
  return s;
}

}  // namespace kl
