/*
 * Holds the layout of the colour editor and the list of colours it offers, and works out where a
 * cursor key leads. Entries are numbered from 1 in reading order, left to right and then down.
 * Moves up and down look in a small table of exceptions first and otherwise step by two, so the
 * tables and the entry positions must be changed together.
 */
#include "main/shell/user_colour_entries.h"

#include <array>

#include "platform/keys.h"

namespace kl {

namespace {

// Entry k is at index k - 1. Column 44 holds foregrounds and column 60 backgrounds; the true flag
// goes with column 60.
constexpr std::array<UserColourEntry, kUserColourEntries> kEntries = {{
    {4, 44, false},
    {4, 60, true},  // field
    {6, 44, false},
    {6, 60, true},    // default text
    {8, 44, false},   // first alternate text
    {10, 44, false},  // second alternate text
    {12, 44, false},
    {12, 60, true},  // first window
    {14, 44, false},
    {14, 60, true},  // overlaid window
    {16, 44, false},
    {16, 60, true},  // menu highlight bar
    {18, 44, false},
    {18, 60, true},  // status line
    {20, 60, true},  // block shading
    {22, 44, false},
    {22, 60, true},  // shadows
}};

// Down and Up where the rows above or below do not hold two entries; 0 stays.
struct VerticalMove {
  int from, to;
};
// Entry 4 is the background on row 6. Rows 8 and 10 have no background, so Down goes to entry 8 on
// row 12, and Up from 8 returns to 4.
constexpr VerticalMove kDownMoves[] = {{4, 8}, {5, 6}, {6, 7}, {13, 16}, {14, 15}, {16, 0}, {17, 0}};
constexpr VerticalMove kUpMoves[] = {{8, 4}, {6, 5}, {7, 6}, {16, 13}, {15, 14}, {1, 0}, {2, 0}};

template <size_t N>
int vertical(const VerticalMove (&moves)[N], int k, int step) {
  for (const VerticalMove& m : moves)
    if (m.from == k) return m.to == 0 ? k : m.to;
  // The plain step stays within 1 to 17 because the entries at both ends are in the tables.
  return k + step;
}

}  // namespace

const UserColourEntry& userColourEntry(int k) {
  // A number out of range gives the first entry, so the reference is valid for any k.
  return kEntries[static_cast<size_t>(k >= 1 && k <= kUserColourEntries ? k - 1 : 0)];
}

int moveUserColourEntry(int k, std::string_view key) {
  if (key == key::Right) return k < kUserColourEntries ? k + 1 : k;
  if (key == key::Left) return k > 1 ? k - 1 : k;
  if (key == key::Down) return vertical(kDownMoves, k, 2);
  if (key == key::Up) return vertical(kUpMoves, k, -2);
  return k;
}

const std::vector<ColourName>& colourNames() {
  // List place and colour number part after the sixth name: 6 and 8 are not offered, so Grey is
  // seventh with number 7 and Bright Blue eighth with 9.
  static const std::vector<ColourName> names = {
      {"Black         ", 0},  {"Blue          ", 1},  {"Green         ", 2},  {"Cyan          ", 3},
      {"Red           ", 4},  {"Magenta       ", 5},  {"Grey          ", 7},  {"Bright Blue   ", 9},
      {"Bright Green  ", 10}, {"Bright Cyan   ", 11}, {"Bright red    ", 12}, {"Bright Magenta", 13},
      {"Yellow        ", 14}, {"White         ", 15},
  };
  return names;
}

std::string colourNameOf(int number) {
  for (const ColourName& c : colourNames())
    if (c.number == number) return c.name;
  return std::string(14, ' ');
}

}  // namespace kl
