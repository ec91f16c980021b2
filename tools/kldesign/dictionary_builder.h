#pragma once
// Builds the main dictionary KL.D01 and its index lines from a word list, one word a
// line, in UTF-8 (Debian's lists in /usr/share/dict are of this kind).
//
// Words are taken in lower case; possessives ("harbour's") and entries the checker could
// never read as one word (a hyphen, a digit, a blank, a letter code page 437 lacks) are
// left out, since the checker would never look them up and offering one would garble the
// text. When the rest does not fit into the dictionary's 22 blocks, the shorter words are
// kept first (the lists carry no frequencies, and short words are the common ones).
#include <string>
#include <string_view>
#include <vector>

namespace kl::design {

struct DictionaryBuild {
  std::string dictionary;          // KL.D01 as stored
  std::vector<std::string> index;  // the 21 index lines for KL.MSG
  int blocks = 0;                  // blocks the dictionary reaches

  size_t listed = 0;       // entries of the list (blank lines not counted)
  size_t possessives = 0;  // left out
  size_t unreadable = 0;   // left out: not readable as one word
  size_t repeated = 0;     // the same word again once in lower case
  size_t noRoom = 0;       // left out because the dictionary was full
  size_t kept = 0;
};

// Index lines of blocks past the dictionary's end: greater than every phonetic key, so
// that no lookup is sent to a block that holds nothing.
inline constexpr std::string_view kUnusedIndexLine = "z";

DictionaryBuild buildDictionary(std::string_view wordList);

// One line that says what was kept and what was left out, and why.
std::string dictionarySummary(const DictionaryBuild& build);

// The message file with the index lines written into its dictionary index block: the
// room between the blocks before and after it is filled as the message file generator
// fills gaps. Throws std::runtime_error when the file has no room for the block.
std::string withDictionaryIndex(std::string messageFile, const std::vector<std::string>& index);

}  // namespace kl::design
