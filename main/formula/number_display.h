#pragma once
// The texts number-class fields show on screens and reports, and the reading of what
// a user typed, under the number format setting (1 "1,234.56", 2 "1.234,56").
#include <optional>
#include <string>
#include <string_view>

namespace kl {

// "INTEGER": right-aligned, cut at the point, thousands separators; the rightmost
// width characters when longer.
std::string formatInteger(std::optional<double> value, int width, int numberFormat);
// "FIXED POINT": decimals places, rounding the first cut digit half up.
std::string formatFixed(std::optional<double> value, int decimals, int width, int numberFormat);
// "FLOATING PT": left-aligned, filling the width.
std::string formatFloat(std::optional<double> value, int width, int numberFormat);

// A typed number with "." as its point and no thousands separators.
std::string normaliseNumber(std::string_view text, int numberFormat);

}  // namespace kl
