/*
 * Sorts characters into word and non-word ones and folds case through one table of code page 437
 * pairs. Both case functions share withCase, and readsAsOneWord asks isWordCharacter about a
 * character together with its follower.
 */
#include "main/text/word_characters.h"

namespace kl {

namespace {

bool isLetter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 128 && c <= 154) || (c >= 160 && c <= 165) ||
         c == 225;
}

// Code page 437's accented capitals and their small letters.
constexpr unsigned char kAccentedCapitals[][2] = {{128, 135}, {142, 132}, {143, 134}, {144, 130},
                                                  {146, 145}, {153, 148}, {154, 129}, {165, 164}};

std::string withCase(std::string_view word, bool lower) {
  const int from = lower ? 0 : 1, to = lower ? 1 : 0;
  const char first = lower ? 'A' : 'a', last = lower ? 'Z' : 'z';
  std::string out(word);
  for (char& c : out) {
    const auto u = static_cast<unsigned char>(c);
    if (c >= first && c <= last) c = static_cast<char>(lower ? u + ('a' - 'A') : u - ('a' - 'A'));
    // The search uses the byte as it was before any change, so no character is converted twice. A
    // byte without a pair, such as 225, stays as it is.
    for (const auto& pair : kAccentedCapitals)
      if (u == pair[from]) c = static_cast<char>(pair[to]);
  }
  return out;
}

}  // namespace

bool isWordCharacter(char first, char second) {
  if (isLetter(static_cast<unsigned char>(first))) return true;
  return first == '\'' && second != 'S' && second != 's' && second != ' ' && second != '\'';
}

std::string lowerCaseWord(std::string_view word) { return withCase(word, true); }

std::string upperCaseWord(std::string_view word) { return withCase(word, false); }

bool readsAsOneWord(std::string_view word) {
  // The last character is given a blank as its follower, so a word ending in an apostrophe fails.
  for (size_t i = 0; i < word.size(); ++i)
    if (!isWordCharacter(word[i], i + 1 < word.size() ? word[i + 1] : ' ')) return false;
  return !word.empty();
}

}  // namespace kl
