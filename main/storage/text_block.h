#pragma once
#include <string>
#include <string_view>

namespace kl {

// A TEXT BLOCK value (h lines of w characters) as flowing text: a line the editor
// wrapped is joined to the next with a blank, a hard break or an empty line gives CR.
// The result is padded with blanks to w x h characters.
std::string textBlockToParagraphs(std::string_view value, int w, int h);

}  // namespace kl
