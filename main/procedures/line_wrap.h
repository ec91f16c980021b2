#pragma once
// WRITE ... LINE_LEN n: a text broken into lines of at most n characters, each ending
// with CR LF. A CR in the text ends a line. A character that would be the (n + 1)-th of
// its line ends the line when it is a space (the line's trailing spaces go with it);
// otherwise the line is broken after its last space and what follows moves on with the
// character, or, without a space, the character alone moves on.
#include <string>
#include <string_view>

namespace kl {

// A width below 1 breaks only at the CRs of the text.
std::string wrapLines(std::string_view text, int width);

}  // namespace kl
