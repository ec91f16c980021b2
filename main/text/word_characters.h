#pragma once
// Where words begin and end for the spelling checker, and the lower-case form in which
// words are looked up and stored in the dictionaries.
#include <string>
#include <string_view>

namespace kl {

// The character at a position and the one after it: a letter is part of a word; so is an
// apostrophe, unless an "s", a blank or another apostrophe follows it ("don't" is one
// word, "Smith's" stops before its apostrophe). Letters are A..Z, a..z and the accented
// letters of code page 437 (codes 128 to 154, 160 to 165 and the sharp s, 225), so that
// the dictionary's accented words are read whole.
bool isWordCharacter(char first, char second);

// A..Z and the accented capitals of code page 437 become lower case, and back.
std::string lowerCaseWord(std::string_view word);
std::string upperCaseWord(std::string_view word);

// True when a checker scanning a text would take the whole of word as one word.
bool readsAsOneWord(std::string_view word);

}  // namespace kl
