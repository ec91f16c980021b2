/*
 * Converts both ways between colour words and an attribute number, which is the foreground plus 16
 * times the background.
 */
#include "tools/kldesign/colour_names.h"

#include <charconv>

#include "tools/kldesign/source_file.h"

namespace kl::design {

namespace {

constexpr const char* kColours[16] = {
    "black",     "blue",       "green",       "cyan",       "red",       "magenta",       "brown",  "light grey",
    "dark grey", "light blue", "light green", "light cyan", "light red", "light magenta", "yellow", "white"};

std::optional<int> colourNumber(std::string_view name, int limit) {
  std::string n = lowerCase(name);
  if (n == "light gray") n = "light grey";
  if (n == "dark gray") n = "dark grey";
  for (int i = 0; i < limit; ++i) {
    if (n == kColours[i]) return i;
  }
  return std::nullopt;
}

}  // namespace

std::optional<int> parseColour(std::string_view text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must fill the whole text: "300" is refused as out of range, while "7x" falls
  // through to the name form and fails there.
  if (!text.empty() && ec == std::errc() && end == text.data() + text.size()) {
    if (value >= 0 && value <= 255) return value;
    return std::nullopt;
  }
  std::string lower = lowerCase(text);
  size_t on = lower.find(" on ");
  if (on == std::string::npos) return std::nullopt;
  std::optional<int> fg = colourNumber(lower.substr(0, on), 16);
  // Limiting the search to 8 admits only the first half of the table as background: "white on
  // blue" gives 15 + 16 * 1 = 31, and "blue on white" gives nothing.
  std::optional<int> bg = colourNumber(lower.substr(on + 4), 8);
  if (!fg || !bg) return std::nullopt;
  return *fg + 16 * *bg;
}

std::string colourText(int attribute) {
  // From 128 up the background index would be 8 or more, which parseColour refuses as a name, so
  // the plain number is written instead.
  if (attribute < 0 || attribute >= 128) return std::to_string(attribute);
  return std::string(kColours[attribute % 16]) + " on " + kColours[attribute / 16];
}

}  // namespace kl::design
