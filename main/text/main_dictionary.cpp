/*
 * Looks up a phonetic key's words by picking a block through the index, reading that block's
 * window from the file and searching it for the group header. The window stays in its stored,
 * shifted form, so the header and separators are shifted to match and the words are shifted back
 * as they are collected.
 */
#include "main/text/main_dictionary.h"

#include <algorithm>

namespace kl {

uint64_t dictionaryBlockStart(int block) { return block <= 1 ? 0 : 30000ull * static_cast<uint64_t>(block - 1) - 1; }

size_t dictionaryBlockLength(int block) { return block < kDictionaryBlocks ? 32700 : 20812; }

int dictionaryBlockFor(const std::vector<std::string>& index, std::string_view key) {
  int block = 1;
  for (size_t j = 0; j < index.size() && block < kDictionaryBlocks; ++j) {
    if (index[j] > key) break;
    ++block;
  }
  return block;
}

namespace {

std::string shifted(std::string_view text, int by) {
  std::string out(text);
  // The character goes through unsigned char and wraps: 250 is stored as 7, and shifting by 243
  // brings 7 back to 250.
  for (char& c : out) c = static_cast<char>((static_cast<unsigned char>(c) + by) & 0xFF);
  return out;
}

}  // namespace

std::string shiftIntoDictionary(std::string_view text) { return shifted(text, kDictionaryShift); }

std::string shiftOutOfDictionary(std::string_view stored) { return shifted(stored, 256 - kDictionaryShift); }

bool DictionaryGroup::holds(std::string_view word) const {
  return std::find(words.begin(), words.end(), word) != words.end();
}

DictionaryGroup findDictionaryGroup(File& dictionary, const std::vector<std::string>& index, std::string_view key) {
  // Searched as stored: only the group's words are shifted back.
  const int block = dictionaryBlockFor(index, key);
  const std::string window = dictionary.readAt(dictionaryBlockStart(block), dictionaryBlockLength(block));
  const std::string header = shiftIntoDictionary(";" + std::string(key) + ":");
  const char semicolon = shiftIntoDictionary(";")[0], colon = shiftIntoDictionary(":")[0];
  DictionaryGroup group;
  size_t at = window.find(header);
  if (at == std::string::npos) return group;
  group.found = true;
  size_t from = at + header.size();
  // Without a next semicolon the group runs to the end of the window.
  size_t end = std::min(window.find(semicolon, from), window.size());
  while (from < end) {
    size_t next = std::min(window.find(colon, from), end);
    // Two colons in a row give no empty word.
    if (next > from) group.words.push_back(shiftOutOfDictionary(std::string_view(window).substr(from, next - from)));
    from = next + 1;
  }
  return group;
}

}  // namespace kl
