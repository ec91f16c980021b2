/*
 * Lets the user pick a colour scheme from a list, stores the choice and then loads its colours.
 * The settings file is written before the state changes, so a failed write leaves the scheme in
 * force untouched.
 */
#include "main/shell/colour_settings.h"

#include "main/console/colours.h"
#include "main/console/system_state.h"
#include "main/shell/settings_change.h"
#include "main/shell/user_colours_screen.h"
#include "main/text/choice_list.h"

namespace kl {

// A name's place in the list, counted from 1, is the scheme number that gets stored, so reordering
// the names would change what existing settings mean.
const std::vector<std::string>& colourSchemeNames() {
  static const std::vector<std::string> names = {
      "1.   Blue Screen    (Dim)      ", "2.   Blue Screen    (Bright)   ", "3.   Black Screen   (Dim)      ",
      "4.   Black Screen   (Bright)   ", "5.   Cyan Screen    (Dim)      ", "6.   Cyan Screen    (Bright)   ",
      "7.   Grey Screen    (Dim)      ", "8.   Grey Screen    (Bright)   ", "9.   Red Screen     (Dim)      ",
      "10.  Red Screen     (Bright)   ", "11.  Green Screen   (Dim)      ", "12.  Green Screen   (Bright)   ",
      "13.  Mono CRT / Color Card     ", "14.  Mono LCD / Color Card     ", "15.  User Defined              ",
  };
  return names;
}

bool configureColours(SystemState& state) {
  Console& console = state.console;
  const std::vector<std::string>& names = colourSchemeNames();
  std::string saved = console.saveRectangle(3, 1, 24, 50);
  int current = state.colourScheme;
  // A stored number outside the list, such as 0 or 16, preselects 0 instead of reaching past the
  // names.
  ChoiceListResult result = choiceList(state, names,
                                       {.mode = ChoiceMode::Choice,
                                        .topRow = 4,
                                        .column = 75,
                                        .align = BoxAlign::Right,
                                        .colour = state.colours.overlaidWindow,
                                        .explode = true,
                                        .preselection = current >= 1 && current <= kUserDefinedScheme ? current : 0});
  int scheme = result.choice;
  if (scheme < 1 || scheme > kUserDefinedScheme) {
    console.restoreRectangle(3, 1, saved);
    return false;
  }
  if (!saveSettings(state, SettingsChange().set(config::colourScheme, scheme))) return false;
  state.colourScheme = scheme;
  // Has to follow the change of state.colourScheme, and the editor comes last so that it opens
  // with the user-defined scheme already in force.
  loadColours(state, 2);
  if (scheme == kUserDefinedScheme) editUserColours(state);
  return true;
}

}  // namespace kl
