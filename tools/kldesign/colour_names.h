#pragma once
// Colour attributes as written in sources: a number 0..255, or "FOREGROUND on BACKGROUND".
#include <optional>
#include <string>
#include <string_view>

namespace kl::design {

std::optional<int> parseColour(std::string_view text);
// The names when the background is one of the first eight colours, else the number.
std::string colourText(int attribute);

}  // namespace kl::design
