#pragma once
// "Configure Terminal": the current settings over a shaded screen and the list of the
// five settings screens, shown again after each until Esc. Every change is written to
// its settings file and in force at once; the screen is drawn again in the new colours.
#include <functional>
#include <string>
#include <vector>

namespace kl {

struct SystemState;

// The screens of the administration subsystem that the list opens.
struct SettingsScreens {
  std::function<void(SystemState&)> printer;      // item 1
  std::function<void(SystemState&)> paper;        // item 2
  std::function<void(SystemState&)> options;      // item 4; an error it sets through the error flag ends the list
  std::function<void(SystemState&)> commonItems;  // item 5
};

void configureTerminal(SystemState& state, const SettingsScreens& screens);

// The four rows of the current-settings box (rows 17 to 20), each a text at column 10
// and one at column 40.
struct CurrentSettingsRow {
  std::string left, right;
};
std::vector<CurrentSettingsRow> currentSettings(SystemState& state);

// The five items of the list: "1   Terminal 1  -  Printer " ... "5   Network Common Items   ".
std::vector<std::string> settingsScreenItems(const SystemState& state);

}  // namespace kl
