// The build of the main dictionary KL.D01 and its index from a word list.
#include "tools/kldesign/dictionary_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>

#include "main/console/message_file.h"
#include "main/text/main_dictionary.h"
#include "main/text/phonetic_key.h"
#include "platform/posix_file_system.h"
#include "tests/support/temp_directory.h"
#include "tools/kldesign/dictionary_command.h"
#include "tools/kldesign/memory_file.h"

namespace kl::design {
namespace {

// n different made-up words of 3 to maxLength letters, one a line, the same every run.
std::string madeUpWords(size_t n, size_t maxLength) {
  // The list depends on nothing but n and maxLength: the seed is fixed, and uint32_t arithmetic
  // wraps by definition, so every platform draws the same numbers.
  const std::string consonants = "bcdfghjklmnprstvwz", vowels = "aeiou";
  uint32_t seed = 12345;
  auto next = [&seed](size_t range) {
    seed = seed * 1103515245u + 12345u;
    // The upper 16 bits are taken because the low bits of such a generator repeat in short cycles.
    return (seed >> 16) % range;
  };
  std::set<std::string> words;
  // The set drops repeats, so the loop runs until n different words exist; n must stay well below
  // the number of words that maxLength allows. The list comes out in byte order, not in the order
  // drawn.
  while (words.size() < n) {
    std::string w;
    // next(maxLength - 2) gives 0 to maxLength - 3: with maxLength 10 that is 0 to 7, so lengths 3
    // to 10.
    size_t length = 3 + next(maxLength - 2);
    // Consonants stand at even places and vowels at odd ones, which keeps the words pronounceable
    // enough to spread over many phonetic keys.
    for (size_t i = 0; i < length; ++i) w += i % 2 ? vowels[next(vowels.size())] : consonants[next(consonants.size())];
    words.insert(w);
  }
  std::string list;
  for (const std::string& w : words) list += w + "\n";
  return list;
}

// Splits at line feeds; text after the last one is dropped, which suits madeUpWords, where every
// word ends its line.
std::vector<std::string> linesOf(const std::string& list) {
  std::vector<std::string> lines;
  size_t from = 0;
  for (size_t end; (end = list.find('\n', from)) != std::string::npos; from = end + 1)
    lines.push_back(list.substr(from, end - from));
  return lines;
}

// The words of a dictionary, read straight from its bytes (not through the index).
std::set<std::string> storedWords(const std::string& dictionary) {
  // The shifted-out text is a run of groups, each a semicolon, the phonetic key, a colon, and then
  // words that each end in a colon, as in ";key:one:two:".
  std::string text = shiftOutOfDictionary(dictionary);
  std::set<std::string> words;
  size_t from = 0;
  while ((from = text.find(';', from)) != std::string::npos) {
    // The last group has no semicolon after it; find then gives npos and min turns that into the
    // end of the text.
    size_t end = std::min(text.find(';', from + 1), text.size());
    std::string group = text.substr(from + 1, end - from - 1);
    size_t colon = group.find(':');
    // Starts behind the key's colon. The walk relies on the colon that closes every word, the last
    // one included, to step past the end of the group.
    for (size_t at = colon + 1; at < group.size();) {
      size_t next = group.find(':', at);
      words.insert(group.substr(at, next - at));
      at = next + 1;
    }
    from = end;
  }
  return words;
}

// Looks a word up as the checker would: the phonetic key picks the block through the index, and
// the group found there must hold the word itself.
bool foundThroughIndex(const DictionaryBuild& build, const std::string& word) {
  MemoryFile file(build.dictionary);
  return findDictionaryGroup(file, build.index, phoneticKey(word)).holds(word);
}

// The list must fill several blocks, or the index would have nothing to decide. Its 21 lines serve
// blocks 2 to 22, since block 1 needs none; lines for blocks not reached hold kUnusedIndexLine and
// must sort behind the used ones. The count of stored words is taken from the bytes, so it holds
// even if index and lookup shared a mistake.
TEST(DictionaryBuilder, EveryKeptWordIsFoundThroughTheIndex) {
  const std::string list = madeUpWords(25000, 10);
  DictionaryBuild build = buildDictionary(list);
  ASSERT_EQ(build.kept, 25000u);
  EXPECT_EQ(build.noRoom, 0u);
  EXPECT_GT(build.blocks, 5);
  ASSERT_EQ(build.index.size(), 21u);
  EXPECT_EQ(build.index.back(), kUnusedIndexLine);
  EXPECT_TRUE(std::is_sorted(build.index.begin(), build.index.end()));
  for (const std::string& word : linesOf(list)) ASSERT_TRUE(foundThroughIndex(build, word)) << word;
  EXPECT_EQ(storedWords(build.dictionary).size(), 25000u);
  MemoryFile file(build.dictionary);
  EXPECT_FALSE(findDictionaryGroup(file, build.index, "wwwww").found);
}

// Groups are written on without regard to block starts, so some begin in one block and end in the
// next. The index has to send their key to the earlier block, and the lookup has to read on past
// the block's end.
TEST(DictionaryBuilder, AGroupCrossingABlockStartIsFoundWhole) {
  const std::string list = madeUpWords(25000, 10);
  DictionaryBuild build = buildDictionary(list);
  const std::string text = shiftOutOfDictionary(build.dictionary);
  int crossings = 0;
  for (int block = 2; block <= build.blocks; ++block) {
    const uint64_t start = dictionaryBlockStart(block);
    // The search back begins one byte before the block, so it finds the group that was already
    // open when the block started.
    const size_t groupStart = text.rfind(';', start - 1), groupEnd = text.find(';', start);
    if (groupStart == std::string::npos || text[start] == ';') continue;  // a group begins right at the start
    ++crossings;
    const std::string group = text.substr(groupStart, groupEnd - groupStart);
    // The length leaves out the leading semicolon: in ";k:one:" the colon is at 2, so one
    // character is taken.
    const std::string key = group.substr(1, group.find(':') - 1);
    EXPECT_LT(key, build.index[static_cast<size_t>(block - 2)]) << "the crossing group stays with block " << block - 1;
    MemoryFile file(build.dictionary);
    DictionaryGroup found = findDictionaryGroup(file, build.index, key);
    ASSERT_TRUE(found.found) << key;
    // The group is put together again from the lookup's answer, so a word lost, cut or reordered
    // at the block boundary shows as a difference.
    std::string rebuilt = ";" + key + ":";
    for (const std::string& w : found.words) rebuilt += w + ":";
    EXPECT_EQ(rebuilt, group) << "block " << block;
  }
  // Without this count the test would pass even if no group crossed a block start.
  EXPECT_GT(crossings, 3);
}

// The words need more room than kDictionaryCapacity, so some must go. The longest are left out
// first, and the counts of kept and left words must still add up to the whole list.
TEST(DictionaryBuilder, AListTooLongKeepsTheShorterWords) {
  const std::string list = madeUpWords(110000, 14);
  DictionaryBuild build = buildDictionary(list);
  EXPECT_LE(build.dictionary.size(), kDictionaryCapacity);
  EXPECT_GT(build.dictionary.size(), kDictionaryCapacity - 100) << "the room is used";
  EXPECT_EQ(build.blocks, kDictionaryBlocks);
  ASSERT_GT(build.noRoom, 0u);
  EXPECT_EQ(build.kept + build.noRoom, 110000u);
  std::set<std::string> kept = storedWords(build.dictionary);
  EXPECT_EQ(kept.size(), build.kept);
  // 99 is above the 14 letters a word can have here, so the first word left out replaces it.
  size_t longestKept = 0, shortestLeft = 99;
  for (const std::string& word : linesOf(list)) {
    if (kept.count(word))
      longestKept = std::max(longestKept, word.size());
    else
      shortestLeft = std::min(shortestLeft, word.size());
  }
  // Equality is allowed: at the length where the room runs out, some words are kept and others are
  // not.
  EXPECT_LE(longestKept, shortestLeft);
  EXPECT_NE(dictionarySummary(build).find(std::to_string(build.noRoom) + " longest words for want of room"),
            std::string::npos);
  // The set is in byte order, so taking every 500th word samples the whole alphabet without
  // looking up each one.
  size_t k = 0;
  for (const std::string& word : kept) {  // every 500th word, through the index of the full blocks
    if (k++ % 500 == 0) {
      EXPECT_TRUE(foundThroughIndex(build, word)) << word;
    }
  }
}

// Every listed line lands in exactly one count: 2 possessives, 4 unreadable, 1 repeated and 6 kept
// make 13. The empty line is not listed. Case, carriage returns and outer spaces are removed
// before comparing, so the second harbour is the repeat, while an apostrophe inside o'clock or
// don't makes no possessive.
TEST(DictionaryBuilder, KeepsWhatTheCheckerCanReadInCodePage437) {
  DictionaryBuild build = buildDictionary(
      "Harbour\r\nharbour\nharbour's\nHARBOURS'S\n\n  quay \nCAFÉ\nnaïve\no'clock\ndon't\nx-ray\n3d\n"
      "w\xc5\xb5rd\nbad\xff\n");
  EXPECT_EQ(build.listed, 13u);
  EXPECT_EQ(build.possessives, 2u);
  EXPECT_EQ(build.unreadable, 4u) << "x-ray, 3d, a letter code page 437 lacks, bytes that are no UTF-8";
  EXPECT_EQ(build.repeated, 1u);
  EXPECT_EQ(build.kept, 6u);
  // Kept words are stored in lower case and in code page 437, where 82 hex is é and 8B hex is ï.
  EXPECT_EQ(storedWords(build.dictionary),
            (std::set<std::string>{"harbour", "quay", "caf\x82", "na\x8bve", "o'clock", "don't"}));
  for (const char* word : {"harbour", "caf\x82", "na\x8bve", "o'clock", "don't"})
    EXPECT_TRUE(foundThroughIndex(build, word)) << word;
  EXPECT_EQ(dictionarySummary(build),
            "6 of 13 words kept in " + std::to_string(build.dictionary.size()) +
                " bytes (1 of 22 blocks); left out: 2 possessives, 4 not readable as one word, 1 repeated");
  // Everything fits in the first block, so all 21 lines for the later blocks are unused.
  EXPECT_EQ(build.index, std::vector<std::string>(21, "z"));
}

// Suggestions rest on the phonetic key: a misspelling and the word meant must share one, so that
// the group found holds the right word and not the typed one.
TEST(DictionaryBuilder, MisspellingsGetTheRightWordAmongTheSuggestions) {
  DictionaryBuild build = buildDictionary("receive\nrecipe\nseparate\nsporty\ndefinitely\ndefinite\ndog\n");
  MemoryFile file(build.dictionary);
  struct Misspelling {
    const char* typed;
    const char* meant;
  };
  // The first element names its type so that the bare braces after it are read as the same type.
  for (Misspelling m : {Misspelling{"recieve", "receive"}, {"seperate", "separate"}, {"definately", "definitely"}}) {
    DictionaryGroup group = findDictionaryGroup(file, build.index, phoneticKey(m.typed));
    EXPECT_FALSE(group.holds(m.typed));
    EXPECT_TRUE(group.holds(m.meant)) << m.typed;
  }
}

// kldesign dictionary WORDLIST DIR
class DictionaryCommand : public ::testing::Test {
 protected:
  // Lays out the arguments as the command expects them, its own name first. The command takes
  // char*, so name and directory are local strings; the local dir hides the fixture's, hence
  // this->dir.
  int run(const std::string& list) {
    std::string name = "dictionary", dir = this->dir.path();
    std::vector<char*> argv = {name.data(), const_cast<char*>(list.c_str()), dir.data()};
    return dictionaryCommand(static_cast<int>(argv.size()), argv.data());
  }
  // Empty lines, with the block after the index at its place.
  std::string messageFile() {
    std::string bytes;
    for (int i = 0; i < 2000; ++i) bytes += "\r\n";
    // The replacement is 8 bytes long (3 + 2 + 3) for the 8 it takes out, so the file keeps its
    // 4000 bytes and every block its place.
    return bytes.replace(kVatDialogBlock, 8, "VAT\r\nVAT");
  }
  testing::TempDirectory dir, lists;
};

TEST_F(DictionaryCommand, WritesTheDictionaryAndItsIndex) {
  const std::string words = madeUpWords(20000, 8);
  lists.write("words", words);
  dir.write("KL.MSG", messageFile());
  ASSERT_EQ(run(lists.file("words")), 0);
  // The command must write what the in-memory build gives for the same list, the dictionary into
  // KL.D01 and the index into its block of KL.MSG.
  DictionaryBuild build = buildDictionary(words);
  EXPECT_EQ(dir.read("KL.D01"), build.dictionary);
  PosixFileSystem files(dir.path());
  EXPECT_EQ(readMessageBlock(files, "KL.MSG", kDictionaryIndexBlock), build.index);
  std::string messages = dir.read("KL.MSG");
  // The index is written over the block's place; a changed length would move the blocks behind it,
  // which are found by fixed offsets.
  EXPECT_EQ(messages.size(), 4000u);
  EXPECT_EQ(messages.substr(kVatDialogBlock), messageFile().substr(kVatDialogBlock))
      << "the next block's place is untouched";
  EXPECT_EQ(messages[kDictionaryIndexBlock - 1], '\n') << "the block starts a line";
}

TEST_F(DictionaryCommand, FailsLoudlyWithoutAListOrAMessageFile) {
  dir.write("KL.MSG", messageFile());
  EXPECT_EQ(run(lists.file("missing")), 1);
  // The two empty lines do not count and x-ray is not readable as one word, so nothing is left to
  // build from.
  lists.write("empty", "\n\nx-ray\n");
  EXPECT_EQ(run(lists.file("empty")), 1) << "no dictionary without words";
  EXPECT_FALSE(dir.exists("KL.D01"));

  lists.write("words", "harbour\n");
  // A message file with no room for the index must be refused before the dictionary is written;
  // otherwise KL.D01 would stand beside an index that does not belong to it.
  dir.write("KL.MSG", "too short");
  EXPECT_EQ(run(lists.file("words")), 1);
  EXPECT_FALSE(dir.exists("KL.D01"));
}

}  // namespace
}  // namespace kl::design
