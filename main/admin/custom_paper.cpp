/*
 * Edits a paper length and width in a two-field box, one field at a time. The length is asked for
 * until it is acceptable, then the width; Enter on the width returns both, Up goes back to the
 * length, and Esc in either field drops the edit. Both values stay as text between rounds, so each
 * field reopens with what was last entered.
 */
#include "main/admin/custom_paper.h"

#include <string>

#include "main/console/boxes.h"
#include "main/console/system_state.h"
#include "main/formula/number_display.h"
#include "main/formula/number_text.h"
#include "platform/keys.h"

namespace kl {

namespace {

constexpr int kLengthColumn = 60;
constexpr int kWidthColumn = 65;
constexpr int kShortestPage = 6;
const char* kDefaultLength = " 66";

// The 46 blanks cover columns 12 to 57, wiping a longer earlier prompt but stopping short of the
// length field at column 60.
void showPrompt(SystemState& state, const char* prompt) {
  state.console.writeAt(20, 12, std::string(46, ' '), state.colours.firstWindow);
  state.console.writeAt(20, 12, prompt, state.colours.firstWindow);
}

double valueOf(const std::string& text, int numberFormat) { return numericValue(normaliseNumber(text, numberFormat)); }

}  // namespace

std::optional<PaperSize> editCustomPaper(SystemState& state, PaperSize current, const NumberEditors& editors) {
  Console& console = state.console;
  const ColourRoles& c = state.colours;
  int numberFormat = state.settings.numberFormat;
  messageBox(state, 19, 10, 21, 70, c.firstWindow);
  std::string length = formatInteger(current.length, 3, numberFormat);
  std::string width = formatFixed(current.width, 2, 5, numberFormat);
  console.writeAt(20, kLengthColumn, length, c.fieldColour);
  console.writeAt(20, kWidthColumn, width, c.fieldColour);
  // onLength says which field has the cursor; a key other than Esc, Up or Enter on the width
  // simply edits the width again.
  for (bool onLength = true;;) {
    if (onLength) {
      showPrompt(state, "Enter Length in sixths of an inch");
      EditResult r = editors.integer(state, {20, kLengthColumn, c.fieldColour}, length);
      if (r.lastKey == key::Esc) return std::nullopt;
      length = r.text;
      // 5 is refused and 6 accepted; after a refusal the default becomes the text of the next
      // round.
      if (valueOf(length, numberFormat) < kShortestPage) {
        console.beep();
        length = kDefaultLength;
      } else {
        onLength = false;
      }
      console.writeAt(20, kLengthColumn, length, c.fieldColour);
      continue;
    }
    showPrompt(state, "Enter Width in inches");
    EditResult r = editors.fixed(state, {20, kWidthColumn, c.fieldColour}, width, 2);
    if (r.lastKey == key::Esc) return std::nullopt;
    width = r.text;
    console.writeAt(20, kWidthColumn, width, c.fieldColour);
    if (r.lastKey == key::Up) onLength = true;
    // The width is reached only through the length check, so the length here is at least 6; the
    // cast drops any fraction.
    if (r.lastKey == key::Enter)
      return PaperSize{static_cast<int>(valueOf(length, numberFormat)), valueOf(width, numberFormat)};
  }
}

}  // namespace kl
