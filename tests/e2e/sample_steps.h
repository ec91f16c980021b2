#pragma once
// Steps a user takes in the sample application running in tmux. Each returns false when
// the screen it waits for does not come; the caller asserts and shows the screen.
#include <string>
#include <string_view>

#include "tests/support/tmux_session.h"

namespace kl::testing {

// Picks the numbered item of the list on screen and waits for a text of what follows.
bool pick(TmuxSession& term, const std::string& number, std::string_view shown);
// On the input screen of an import: Products as the target, the source file named, F2;
// true once the import has ended and the menu of import kinds is back.
bool importIntoProducts(TmuxSession& term, const std::string& source);
// From the menu of import kinds back to the main menu.
bool leaveImportMenus(TmuxSession& term);
// What an independent reader finds wrong with the index files of Products in the
// directory; empty when they agree with its records.
std::string productIndexFaults(const std::string& directory);
// From the main menu: the entry screen of Products, searched on the description for the
// pattern (wildcards allowed); true when the screen shows the text expected.
bool findProduct(TmuxSession& term, const std::string& pattern, std::string_view expected);

}  // namespace kl::testing
