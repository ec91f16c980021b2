#pragma once
// A "TEXT BLOCK" value laid out in lines for its editor and for printing.
#include <string>
#include <string_view>

namespace kl {

// h lines of w characters (w x h in all): a carriage return ends a line, and a line
// that does not end with a blank gives its last word to the next line.
std::string wrapText(std::string_view text, int lineWidth, int lineCount);

}  // namespace kl
