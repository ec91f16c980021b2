#pragma once
// The 17 entries of the user-defined colour editor: where each stands, whether it is a
// background, how the cursor keys move between them, and the colours a user may pick.
#include <string>
#include <string_view>
#include <vector>

namespace kl {

constexpr int kUserColourEntries = 17;

struct UserColourEntry {
  int row, column;
  bool background;  // backgrounds take only the first seven colours
};

// Entry k = 1..17 (field fg, field bg, ... shadows bg).
const UserColourEntry& userColourEntry(int k);

// The entry the key moves to from entry k: Right and Left step by one, Down and Up by two
// where the rows hold two entries and to the entry below or above where they do not, and
// no key moves past the first or the last entry. Other keys stay.
int moveUserColourEntry(int k, std::string_view key);

struct ColourName {
  std::string name;  // 14 characters
  int number;
};
// The fourteen colours offered, in list order; a background offers the first seven.
const std::vector<ColourName>& colourNames();
// The name of a colour number, or 14 blanks for a number the list does not hold.
std::string colourNameOf(int number);

}  // namespace kl
