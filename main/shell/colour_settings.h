#pragma once
// The colour screen of "Configure Terminal": the fifteen colour schemes, the last of
// them made of the user's own colours.
#include <string>
#include <vector>

namespace kl {

struct SystemState;

// "1.   Blue Screen    (Dim)      " ... "15.  User Defined              ".
const std::vector<std::string>& colourSchemeNames();

// Offers the schemes with the current one preselected. A scheme chosen is stored in this
// terminal's settings file and in force at once; scheme 15 then opens the editor of the
// user-defined colours. True when a scheme was stored; false after Esc, or when the
// settings file could not be written (the colours stay as they were).
bool configureColours(SystemState& state);

}  // namespace kl
