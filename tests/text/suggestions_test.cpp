// The suggestions offered for a word the dictionaries lack.
#include "main/text/suggestions.h"

#include <gtest/gtest.h>

namespace kl {
namespace {

// The score goes through the typed word: each of its letters found anywhere in the suggestion
// counts one, and a differing first letter takes one off. definately has ten letters, one of them
// missing from definitely, hence 9.
TEST(Suggestions, ScoreCountsSharedLettersAndAFirstLetterThatDiffers) {
  EXPECT_EQ(suggestionScore("recieve", "receive"), 7);
  EXPECT_EQ(suggestionScore("definately", "definitely"), 9) << "no a in definitely";
  EXPECT_EQ(suggestionScore("definately", "defiantly"), 10);
  EXPECT_EQ(suggestionScore("dug", "tug"), 1) << "u and g, less one for the first letter";
  EXPECT_EQ(suggestionScore("aaa", "a"), 3) << "each position of the word counts";
}

TEST(Suggestions, TheBestScorePreselectedTheFirstOfEquals) {
  EXPECT_EQ(preselectedItem("recieve", {}), 1);
  EXPECT_EQ(preselectedItem("recieve", {"receive", "receives"}), 4);
  // dig and dog score 2, tug 1 and dug 3; the fourth suggestion is item 4 + 3 = 7.
  EXPECT_EQ(preselectedItem("dug", {"dig", "dog", "tug", "dug"}), 7);
  // No letter of xyz is in abc and the first letters differ, which gives 0 - 1 = -1; a search
  // starting from 0 would miss it.
  EXPECT_EQ(preselectedItem("xyz", {"abc"}), 4) << "a negative score is still the best there is";
}

TEST(Suggestions, ItemsNumberedFromFour) {
  std::vector<std::string> items = suggestionItems({"receive", "a-very-long-word-of-thirty-letters"});
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[0], "1   Leave it...............");
  EXPECT_EQ(items[1], "2   Edit it................");
  EXPECT_EQ(items[2], "3   Add to Dictionary......");
  EXPECT_EQ(items[3], "4   receive                ");
  // An item has four characters for the number and 23 for the text, so the longer word is cut to
  // fit.
  EXPECT_EQ(items[4], "5   a-very-long-word-of-thi");
}

struct CapitalCase {
  const char* name;
  const char* typed;
  const char* suggestion;
  const char* replacement;
};

void PrintTo(const CapitalCase& c, std::ostream* os) { *os << c.name; }

// Split in two because e is a hexadecimal digit and would be read as part of the escape \x82.
constexpr char kEpee[] =
    "\x82p\x82"
    "e";  // épée

class Replacement : public ::testing::TestWithParam<CapitalCase> {};

TEST_P(Replacement, KeepsTheCapitals) {
  EXPECT_EQ(replacementFor(GetParam().typed, GetParam().suggestion), GetParam().replacement);
}

// A capital at the end puts the whole word in capitals; otherwise a first character below '['
// capitalises the first letter alone. The apostrophe of 'tis is below it, the byte 0x90 above.
INSTANTIATE_TEST_SUITE_P(Words, Replacement,
                         ::testing::Values(CapitalCase{"lower_case", "recieve", "receive", "receive"},
                                           CapitalCase{"capitalised", "Recieve", "receive", "Receive"},
                                           CapitalCase{"all_capitals", "RECIEVE", "receive", "RECEIVE"},
                                           CapitalCase{"last_letter_decides_capitals", "recievE", "receive", "RECEIVE"},
                                           CapitalCase{"first_below_bracket", "'tis", "this", "This"},
                                           CapitalCase{"accents_in_capitals", "CAFE", "caf\x82", "CAF\x90"},
                                           CapitalCase{"accented_first_letter_is_above_bracket", "\x90pee", kEpee,
                                                       kEpee}));

}  // namespace
}  // namespace kl
