/*
 * Shows the five rates as text in a box and edits them one at a time until Esc or F2. The texts in
 * edits are the working copy, so Esc has nothing to undo. F2 turns all five into numbers and saves
 * them together, and the settings in memory follow only if the save succeeds.
 */
#include "main/admin/vat_rates_dialog.h"

#include <array>
#include <string>

#include "main/console/boxes.h"
#include "main/console/message_file.h"
#include "main/console/system_state.h"
#include "main/formula/number_display.h"
#include "main/formula/number_text.h"
#include "main/shell/settings_change.h"
#include "platform/keys.h"

namespace kl {

namespace {

constexpr int kRates = 5;
constexpr int kHintLine = 6;
constexpr int kRateColumn = 48;
constexpr int kRateWidth = 5;

// Rate 1 stands on row 7 and rate 5 on row 15, above the hint on row 18.
int rateRow(int k) { return 5 + 2 * k; }  // k = 1..5

}  // namespace

void vatRatesDialog(SystemState& state, const NumberEditors& editors) {
  std::vector<std::string> texts = readMessageBlock(state.files, state.messageFileName, kVatDialogBlock);
  Console& console = state.console;
  const ColourRoles& c = state.colours;
  int numberFormat = state.settings.numberFormat;
  // One write blanks rows 3 to 24, since writeAt carries long text on to the next row.
  console.writeAt(3, 1, std::string(22 * 80, ' '), c.defaultText);
  console.writeAt(25, 1, std::string(80, ' '), c.statusLine);
  messageBox(state, 5, 15, 20, 65, c.firstWindow);
  std::array<std::string, kRates> edits;
  for (int k = 1; k <= kRates; ++k) {
    std::string& edit = edits[static_cast<size_t>(k - 1)];
    edit = formatFixed(state.settings.vatRates[static_cast<size_t>(k - 1)], 2, kRateWidth, numberFormat);
    console.writeAt(rateRow(k), 27, messageLine(texts, k), c.firstWindow);
    console.writeAt(rateRow(k), kRateColumn, edit, c.fieldColour);
  }
  console.writeAt(18, 22, messageLine(texts, kHintLine), c.firstWindow);

  for (int k = 1;;) {
    std::string& edit = edits[static_cast<size_t>(k - 1)];
    EditResult result = editors.fixed(state, {rateRow(k), kRateColumn, c.fieldColour}, edit, 2);
    // Kept whatever key ended the edit, so a rate survives moving to another one.
    edit = result.text;
    console.writeAt(rateRow(k), kRateColumn, edit, c.fieldColour);
    const std::string& key = result.lastKey;
    if (key == key::Esc) break;
    if (key == key::F2) {
      std::array<double, kRates> rates;
      SettingsChange change;
      for (int r = 1; r <= kRates; ++r) {
        double rate = numericValue(normaliseNumber(edits[static_cast<size_t>(r - 1)], numberFormat));
        rates[static_cast<size_t>(r - 1)] = rate;
        change.set(config::vatRate(r), rate);
      }
      // A failed save leaves the old rates in force; the dialog closes either way.
      if (saveSettings(state, change)) state.settings.vatRates = rates;
      break;
    }
    // Rate 2 goes to 3 and 5 back to 1. After a key not handled here k stays, and the same rate is
    // edited again.
    if (key == key::Enter || key == key::Down) k = k % kRates + 1;
    if (key == key::Up) k = k == 1 ? kRates : k - 1;
  }
  console.setCursor(false);
}

}  // namespace kl
