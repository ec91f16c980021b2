/*
 * Runs the terminal configuration list and the box of current settings beneath it.
 * configureTerminal loops: it paints the box from currentSettings, offers the items and opens the
 * chosen screen, until the list returns no valid choice. The box is built anew on each pass, so a
 * change made in one screen shows as soon as that screen returns. The colours are held in the
 * shared state and are read again on each pass too. On leaving, a flag in the state asks for the
 * menu screen to be repainted.
 */
#include "main/shell/terminal_settings.h"

#include "main/console/boxes.h"
#include "main/console/system_state.h"
#include "main/shell/colour_settings.h"
#include "main/shell/configuration.h"
#include "main/shell/settings_change.h"
#include "main/text/choice_list.h"
#include "platform/bytes.h"

namespace kl {

namespace {

constexpr char kLightShade = '\xB0';

// A blank stands where the minus would, so 5 gives " 5" and -5 gives "-5", both two characters
// wide.
std::string signedNumber(int n) { return n < 0 ? std::to_string(n) : " " + std::to_string(n); }

// Rows 1 and 2 belong to the menu screen under the settings: they keep their texts and
// take the new colours at once.
void recolourTopRows(SystemState& state) {
  Console& console = state.console;
  for (int row = 1; row <= 2; ++row) {
    std::string text;
    // The texts are taken back from the screen itself, so this must run before anything overwrites
    // the two rows.
    for (int column = 1; column <= 80; ++column) text += static_cast<char>(console.readCharAt(row, column));
    console.writeAt(row, 1, text, row == 1 ? state.colours.defaultText : state.colours.statusLine);
  }
}

void paintCurrentSettings(SystemState& state) {
  Console& console = state.console;
  int attribute = state.colours.firstWindow;
  // One string of 22 times 80 characters from row 3 covers rows 3 to 24; rows 1 and 2 stay
  // untouched.
  console.writeAt(3, 1, std::string(22 * 80, kLightShade), state.colours.defaultText);
  messageBox(state, 15, 5, 22, 75, attribute);
  console.writeAt(15, 31, " CURRENT SETTINGS ", attribute);
  std::vector<CurrentSettingsRow> rows = currentSettings(state);
  for (int r = 16; r <= 21; ++r) console.writeAt(r, 10, std::string(60, ' '), attribute);
  for (size_t k = 0; k < rows.size(); ++k) {
    // The four rows land on 17 to 20, which leaves rows 16 and 21 of the box blank.
    int row = 17 + static_cast<int>(k);
    console.writeAt(row, 10, rows[k].left, attribute);
    console.writeAt(row, 40, rows[k].right, attribute);
  }
}

}  // namespace

// The first two rows are built from values fetched through readConfig, the last two from the
// settings held in memory. In the two-way choices a value other than the one tested falls to the
// second wording: a printer port of 3 would show as LPT2.
std::vector<CurrentSettingsRow> currentSettings(SystemState& state) {
  const Settings& s = state.settings;
  std::string port = readConfig(state, config::printerPort) == 1 ? "LPT1" : "LPT2";
  int margins = readConfig(state, config::bottomMargin) + readConfig(state, config::topMargin);
  bool manual = readConfig(state, config::paperFeed) == 2;
  return {
      {trimRight(readConfig(state, config::printerName)) + " on " + port,
       "Paper - " + trim(readConfig(state, config::paperName))},
      {std::string(manual ? "Manual" : "Continuous") + " Paper Feed",
       "Top margin" + signedNumber(margins) + "/6ths inch"},
      {std::string("Screensaver ") + (s.screenSaver ? "Enabled" : "Disabled"),
       std::string("Autodialing ") + (s.autoDialPort == 2 ? "COM2" : "COM1")},
      {std::string("Date Format ") + (s.dateOrder == "US" ? "Month/Day/Year" : "Day/Month/Year"),
       std::string("Numeric Format ") + (s.numberFormat == 2 ? "1.234,56" : "1,234.56")},
  };
}

std::vector<std::string> settingsScreenItems(const SystemState& state) {
  std::string t = signedNumber(state.terminalNumber);
  // Keeps the list aligned: terminal 7 gives " 7" and gets a blank, while 12 gives " 12", already
  // three characters.
  if (t.size() == 2) t += ' ';
  std::string terminal = "Terminal" + t + " -  ";
  return {"1   " + terminal + "Printer ", "2   " + terminal + "Paper   ", "3   " + terminal + "Colours ",
          "4   " + terminal + "Options ", "5   Network Common Items   "};
}

void configureTerminal(SystemState& state, const SettingsScreens& screens) {
  std::vector<std::string> items = settingsScreenItems(state);
  // Remembers the last choice so that the list opens again with the same item highlighted.
  int last = 1;
  for (;;) {
    paintCurrentSettings(state);
    ChoiceListResult result = choiceList(state, items,
                                         {.mode = ChoiceMode::NumRun,
                                          .topRow = 4,
                                          .column = 5,
                                          .align = BoxAlign::Left,
                                          .colour = state.colours.overlaidWindow,
                                          .highlighted = last});
    int choice = result.choice;
    // Esc ends the loop here, as does any other result outside the list.
    if (choice < 1 || choice > static_cast<int>(items.size())) break;
    last = choice;
    if (choice == 1 || choice == 2) {
      // The printer and paper screens may draw over rows 4 to 22; the area is put back afterwards,
      // even when no screen was given.
      std::string saved = state.console.saveRectangle(4, 1, 22, 80);
      const auto& screen = choice == 1 ? screens.printer : screens.paper;
      if (screen) screen(state);
      state.console.restoreRectangle(4, 1, saved);
    } else if (choice == 3) {
      // The copy at offset 83 is written whenever the scheme is, as it always was.
      if (configureColours(state)) {
        // Only the top two rows need this, because the next pass paints everything from row 3 down
        // in the new colours.
        recolourTopRows(state);
        saveSettings(state, SettingsChange().set(config::colourSchemeCopy, state.colourScheme));
      }
    } else if (choice == 4) {
      if (screens.options) screens.options(state);
      // The flag is taken as the signal to leave the list and is cleared, so that it does not
      // reach the caller.
      if (state.errorFlag == ErrorFlag::Set) {
        state.errorFlag = ErrorFlag::None;
        break;
      }
    } else if (screens.commonItems) {
      screens.commonItems(state);
    }
  }
  // The menu frame is painted afresh: the colours and the date line may have changed.
  state.repaintScreen = true;
}

}  // namespace kl
