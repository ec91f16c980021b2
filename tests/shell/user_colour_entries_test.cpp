/*
 * Checks the numbering of the user colour entries and the arrow-key moves between them, without
 * any screen. moveUserColourEntry takes an entry number from 1 to 17 and a key, and returns the
 * entry to go to, or the same number when the key leads nowhere. Left and Right step through the
 * numbers, while Up and Down follow the rows.
 */
#include "main/shell/user_colour_entries.h"

#include <gtest/gtest.h>

#include "platform/keys.h"

namespace kl {
namespace {

struct MoveCase {
  const char* name;
  int from;
  // Only a reference is kept, so it must name a string that outlives the tests; a temporary would
  // dangle.
  const std::string& key;
  int to;
};
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class UserColourMoves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(UserColourMoves, FollowTheEntriesOnTheScreen) {
  EXPECT_EQ(moveUserColourEntry(GetParam().from, GetParam().key), GetParam().to);
}

// Most rows hold a foreground and a background, so Down usually adds two. Entries 5 and 6 each
// have a row of their own without a background: Down from 4 therefore passes them and lands on 8,
// while the left column goes 5, 6, 7.
INSTANTIATE_TEST_SUITE_P(
    Keys, UserColourMoves,
    ::testing::Values(
        MoveCase{"RightToTheNext", 5, key::Right, 6}, MoveCase{"RightNotPastTheLast", 17, key::Right, 17},
        MoveCase{"LeftToThePrevious", 2, key::Left, 1}, MoveCase{"LeftNotBeforeTheFirst", 1, key::Left, 1},
        MoveCase{"DownTwoOn", 1, key::Down, 3}, MoveCase{"DownFromTextBackground", 4, key::Down, 8},
        MoveCase{"DownFromFirstAlternate", 5, key::Down, 6}, MoveCase{"DownFromSecondAlternate", 6, key::Down, 7},
        MoveCase{"DownFromStatusForeground", 13, key::Down, 16},
        MoveCase{"DownFromStatusBackground", 14, key::Down, 15}, MoveCase{"DownFromShading", 15, key::Down, 17},
        MoveCase{"DownNotFromShadows", 16, key::Down, 16}, MoveCase{"DownNotFromTheLast", 17, key::Down, 17},
        MoveCase{"UpTwoBack", 17, key::Up, 15}, MoveCase{"UpFromWindowBackground", 8, key::Up, 4},
        MoveCase{"UpFromSecondAlternate", 6, key::Up, 5}, MoveCase{"UpFromWindowForeground", 7, key::Up, 6},
        MoveCase{"UpFromShadows", 16, key::Up, 13}, MoveCase{"UpFromShading", 15, key::Up, 14},
        MoveCase{"UpNotFromTheFirstRow", 2, key::Up, 2}, MoveCase{"OtherKeysStay", 9, key::Home, 9}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UserColourEntries, BackgroundsAreTheEightEntriesOfTheSecondColumnAndShading) {
  std::vector<int> backgrounds;
  for (int k = 1; k <= kUserColourEntries; ++k)
    if (userColourEntry(k).background) backgrounds.push_back(k);
  // Even numbers alone do not tell the backgrounds: 15 is one, 6 and 16 are not.
  EXPECT_EQ(backgrounds, (std::vector<int>{2, 4, 8, 10, 12, 14, 15, 17}));
  EXPECT_EQ(colourNameOf(12), "Bright red    ");
  EXPECT_EQ(colourNameOf(6), std::string(14, ' ')) << "brown is not offered";
}

}  // namespace
}  // namespace kl
