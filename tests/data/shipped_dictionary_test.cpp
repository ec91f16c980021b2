// The main dictionary the build ships, KL.D01, with its index in the shipped KL.MSG.
#include <gtest/gtest.h>

#include "main/console/message_file.h"
#include "main/text/main_dictionary.h"
#include "main/text/phonetic_key.h"
#include "platform/posix_file_system.h"
#include "tests/support/shipped_files.h"

namespace kl {
namespace {

class ShippedDictionary : public ::testing::Test {
 protected:
  DictionaryGroup group(std::string_view key) { return findDictionaryGroup(*dictionary_, index_, key); }
  // A word can only be looked up by way of its phonetic key, so the key picks the group and
  // holds() then looks for the exact spelling within it.
  bool knows(const std::string& word) { return group(phoneticKey(word)).holds(word); }

  // Members are initialised in the order they are declared, so files_ must stay first: dictionary_
  // and index_ are both read through it.
  PosixFileSystem files_{testing::builtSampleDirectory()};
  std::unique_ptr<File> dictionary_ = files_.open(kMainDictionaryName, OpenMode::Read);
  std::vector<std::string> index_ = readMessageBlock(files_, "KL.MSG", kDictionaryIndexBlock);
};

TEST_F(ShippedDictionary, EveryGroupIsFoundWholeThroughTheIndex) {
  // The file holds its text shifted, so the whole of it is shifted back before it is split into
  // groups.
  const std::string text = shiftOutOfDictionary(dictionary_->readAt(0, dictionary_->size()));
  ASSERT_GT(text.size(), 300000u) << "an English list, not a stand-in";
  ASSERT_EQ(text[0], ';');
  size_t groups = 0;
  for (size_t from = 0; from < text.size(); ++groups) {
    // A group runs from its ';' to the next one, or to the end of the text for the last. The
    // search starts at from + 1 because from stands on the group's own ';'.
    size_t end = std::min(text.find(';', from + 1), text.size());
    const std::string stored = text.substr(from, end - from);
    // For a stored ";K1:one:two:" the first ':' is at 3, so the key is the 2 characters from 1,
    // "K1". The first word then starts at 2 + 2 = 4 and ends before the ':' at 7, giving "one".
    const std::string key = stored.substr(1, stored.find(':') - 1);
    ASSERT_EQ(phoneticKey(stored.substr(key.size() + 2, stored.find(':', key.size() + 2) - key.size() - 2)), key)
        << "its first word has the group's key";
    DictionaryGroup found = group(key);
    ASSERT_TRUE(found.found) << key;
    // Putting the group together again and comparing it with the stored text shows that the lookup
    // lost, added or reordered no word.
    std::string rebuilt = ";" + key + ":";
    for (const std::string& w : found.words) rebuilt += w + ":";
    ASSERT_EQ(rebuilt, stored);
    from = end;
  }
  EXPECT_GT(groups, 5000u);
}

TEST_F(ShippedDictionary, KnowsEverydayBritishWordsAndSuggestsForMisspellings) {
  for (const char* word :
       {"the", "harbour", "colour", "organise", "receive", "customer", "don't", "o'clock", "caf\x82", "accommodation"})
    EXPECT_TRUE(knows(word)) << word;
  struct Misspelling {
    const char* typed;
    const char* meant;
  };
  for (Misspelling m : {Misspelling{"recieve", "receive"}, {"seperate", "separate"}, {"definately", "definitely"}}) {
    // The misspelling must be unknown, yet its key must lead to the group that holds the word
    // meant.
    EXPECT_FALSE(knows(m.typed)) << m.typed;
    EXPECT_TRUE(group(phoneticKey(m.typed)).holds(m.meant)) << m.typed;
  }
}

}  // namespace
}  // namespace kl
