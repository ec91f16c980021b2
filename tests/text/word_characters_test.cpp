// Word boundaries for the spelling checker and the lower case it looks words up in.
#include "main/text/word_characters.h"

#include <gtest/gtest.h>

namespace kl {
namespace {

// The second argument is the character that follows. It matters for an apostrophe: before s, a
// blank or another apostrophe it is not part of the word.
TEST(WordCharacters, LettersAndApostrophesInsideWords) {
  EXPECT_TRUE(isWordCharacter('a', ' '));
  EXPECT_TRUE(isWordCharacter('Z', '.'));
  EXPECT_TRUE(isWordCharacter('\x82', ' ')) << "é, an accented letter of code page 437";
  EXPECT_TRUE(isWordCharacter('\x9a', ' ')) << "Ü";
  EXPECT_TRUE(isWordCharacter('\'', 't')) << "don't";
  for (char after : {'s', 'S', ' ', '\''}) EXPECT_FALSE(isWordCharacter('\'', after)) << "apostrophe before " << after;
  // £ and α lie above 127 like the accented letters, so a test for high codes alone would not do.
  for (char c : {'1', '-', '.', ' ', '\x9c' /* £ */, '\xe0' /* α */}) EXPECT_FALSE(isWordCharacter(c, 'a')) << c;
}

TEST(WordCharacters, ReadsAsOneWord) {
  EXPECT_TRUE(readsAsOneWord("o'clock"));
  EXPECT_TRUE(readsAsOneWord("na\x8bve"));
  for (const char* word : {"harbour's", "boys'", "x-ray", "3d", "two words", ""}) EXPECT_FALSE(readsAsOneWord(word));
}

TEST(WordCharacters, LowerCaseTakesAccentedCapitalsToo) {
  EXPECT_EQ(lowerCaseWord("HARBOUR Ltd"), "harbour ltd");
  // The literal is broken before A, which would otherwise be read as a further digit of \x80.
  EXPECT_EQ(lowerCaseWord("\x90MILE \x80"
                          "A \x8e\x8f\x92\x99\x9a\xa5"),
            "\x82mile \x87"
            "a \x84\x86\x91\x94\x81\xa4");
}

}  // namespace
}  // namespace kl
