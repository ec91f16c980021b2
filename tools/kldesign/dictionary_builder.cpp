#include "tools/kldesign/dictionary_builder.h"

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

#include "main/console/message_file.h"
#include "main/text/main_dictionary.h"
#include "main/text/phonetic_key.h"
#include "main/text/word_characters.h"
#include "platform/code_page.h"
#include "platform/read_line.h"
#include "tools/kldesign/memory_file.h"
#include "tools/klmsg/message_layout.h"

namespace kl::design {

namespace {

struct Candidate {
  std::string word;
  std::string key;
};

// Shorter words first, then in the order of the characters.
bool moreUseful(const Candidate& a, const Candidate& b) {
  if (a.word.size() != b.word.size()) return a.word.size() < b.word.size();
  return a.word < b.word;
}

struct Layout {
  bool fits = true;
  std::string text;  // unshifted
  std::vector<std::string> index;
  int blocks = 1;
  size_t words = 0;
};

size_t groupSize(const std::string& key, const std::vector<std::string>& words) {
  size_t size = key.size() + 2;
  for (const std::string& w : words) size += w.size() + 1;
  return size;
}

void dropLongest(std::vector<std::string>& words) {
  auto longest = std::max_element(words.begin(), words.end(), [](const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  });
  words.erase(longest);
}

// Lays the groups out one after the other. A group that begins at or past a block start
// opens that block and becomes its index line; a group that crosses a block start stays
// with the block before and must end inside that block's window, so it loses its longest
// words when it is too long for the overlap. Does not fit when the last block overflows.
Layout layOut(const std::vector<Candidate>& chosen) {
  std::map<std::string, std::vector<std::string>> groups;
  for (const Candidate& c : chosen) groups[c.key].push_back(c.word);
  Layout layout;
  for (auto& [key, words] : groups) {
    std::sort(words.begin(), words.end());
    while (layout.blocks < kDictionaryBlocks && layout.text.size() >= dictionaryBlockStart(layout.blocks + 1)) {
      layout.index.push_back(key);
      ++layout.blocks;
    }
    const uint64_t windowEnd = dictionaryBlockStart(layout.blocks) + dictionaryBlockLength(layout.blocks);
    if (layout.blocks == kDictionaryBlocks && layout.text.size() + groupSize(key, words) > windowEnd) {
      layout.fits = false;
      return layout;
    }
    while (!words.empty() && layout.text.size() + groupSize(key, words) > windowEnd) dropLongest(words);
    if (words.empty()) continue;
    layout.text += ";" + key + ":";
    for (const std::string& w : words) layout.text += w + ":";
    layout.words += words.size();
  }
  while (layout.index.size() < static_cast<size_t>(kDictionaryIndexLines)) layout.index.emplace_back(kUnusedIndexLine);
  return layout;
}

bool isPossessive(std::string_view word) { return word.ends_with("'s") || word.ends_with("'S"); }

// The words of the list that the dictionary can hold, each once, most useful first.
std::vector<Candidate> candidates(std::string_view wordList, DictionaryBuild& build) {
  std::vector<Candidate> out;
  std::set<std::string> seen;
  size_t from = 0;
  while (from < wordList.size()) {
    size_t end = std::min(wordList.find('\n', from), wordList.size());
    std::string_view line = wordList.substr(from, end - from);
    from = end + 1;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.empty()) continue;
    ++build.listed;
    // Characters code page 437 lacks come back as "?", which no word holds.
    std::string word = lowerCaseWord(fromUtf8(line));
    if (isPossessive(word)) {
      ++build.possessives;
    } else if (!readsAsOneWord(word)) {
      ++build.unreadable;
    } else if (!seen.insert(word).second) {
      ++build.repeated;
    } else {
      out.push_back({word, phoneticKey(word)});
    }
  }
  std::sort(out.begin(), out.end(), moreUseful);
  return out;
}

}  // namespace

DictionaryBuild buildDictionary(std::string_view wordList) {
  DictionaryBuild build;
  std::vector<Candidate> all = candidates(wordList, build);
  auto firstOf = [&all](size_t n) { return std::vector<Candidate>(all.begin(), all.begin() + static_cast<long>(n)); };
  Layout layout = layOut(all);
  if (!layout.fits) {
    // The most useful words that fit: fits(lo) holds, fits(hi) does not.
    size_t lo = 0, hi = all.size();
    while (hi - lo > 1) {
      size_t mid = lo + (hi - lo) / 2;
      (layOut(firstOf(mid)).fits ? lo : hi) = mid;
    }
    layout = layOut(firstOf(lo));
  }
  build.dictionary = shiftIntoDictionary(layout.text);
  build.index = layout.index;
  build.blocks = layout.text.empty() ? 0 : layout.blocks;
  build.kept = layout.words;
  build.noRoom = all.size() - layout.words;
  return build;
}

std::string dictionarySummary(const DictionaryBuild& b) {
  std::string s = std::to_string(b.kept) + " of " + std::to_string(b.listed) + " words kept in " +
                  std::to_string(b.dictionary.size()) + " bytes (" + std::to_string(b.blocks) + " of " +
                  std::to_string(kDictionaryBlocks) + " blocks); left out: " + std::to_string(b.possessives) +
                  " possessives, " + std::to_string(b.unreadable) + " not readable as one word, " +
                  std::to_string(b.repeated) + " repeated";
  if (b.noRoom) s += ", " + std::to_string(b.noRoom) + " longest words for want of room";
  return s;
}

std::string withDictionaryIndex(std::string messageFile, const std::vector<std::string>& index) {
  // The block's room runs from the end of the block before it to the start of the next.
  const uint64_t start = kDictionaryIndexBlock;
  uint64_t roomStart = 0, roomEnd = messageFile.size();
  for (const MessageBlockShape& shape : kMessageBlocks) {
    if (shape.block < start && shape.block >= roomStart && shape.block < messageFile.size()) {
      MemoryFile file(messageFile);
      file.seek(shape.block);
      for (int k = 0; k < shape.lines; ++k) readLine(file);
      roomStart = file.position();
    }
    if (shape.block > start) roomEnd = std::min<uint64_t>(roomEnd, shape.block);
  }
  std::string block;
  for (const std::string& line : index) block += line + "\r\n";
  if (roomStart > start || roomEnd < start + block.size())
    throw std::runtime_error("the message file has no room for the dictionary index at offset " +
                             std::to_string(start));
  messageFile.replace(roomStart, roomEnd - roomStart,
                      gapFiller(start - roomStart) + block + gapFiller(roomEnd - start - block.size()));
  return messageFile;
}

}  // namespace kl::design
