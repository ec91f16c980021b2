#pragma once
// The data entry screen: one form's records added, changed, deleted and looked at, a page
// of the form at a time. "Data Entry" opens it in entry mode, "Data Browse" in view mode.
#include <functional>
#include <string>

#include "main/entry/record_search.h"

namespace kl {

struct FormStorage;
struct SystemState;
class FieldLoop;

// What the screen calls for the keys whose work lives elsewhere: F3 (search) and Ctrl+D /
// Ctrl+P on a form with an auto-dial field. Either may be left empty.
struct EntryServices {
  // Finds a record by the current field's content among the records of the status viewed;
  // firstSearch unless the help line offers "F3=More".
  std::function<SearchOutcome(FieldLoop& loop, char viewedStatus, bool firstSearch)> search;
  // Dials the auto-dial field's number; pulse for Ctrl+P.
  std::function<void(FieldLoop& loop, bool pulse)> dial;
};

// Runs until the user leaves; the form is its base name (CUSTOMER). The menu loop calls
// it again while it leaves a pending action; this screen finishes in one call.
void openEntryScreen(SystemState& state, FormStorage& storage, const std::string& form, bool viewMode,
                     const EntryServices& services = {});

}  // namespace kl
