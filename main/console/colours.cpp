/*
 * Turns the display type and colour scheme into the attributes in state.colours. loadColours picks
 * a row of 17 colour numbers, from the built-in table or from the terminal's settings file, and
 * computeColourRoles packs them into attributes through attributeOf. The roles are plain numbers
 * worked out at that moment, so a later change of scheme needs another loadColours call to reach
 * them.
 */
#include "main/console/colours.h"

#include "platform/bytes.h"

#include "main/console/message_file.h"
#include "main/console/settings_file.h"
#include "main/console/system_state.h"

namespace kl {

namespace {

// Text fg/bg, blink fg, alt 1, alt 2, window 1 fg/bg, window 2 fg/bg, bar fg/bg,
// status fg/bg, shading bg, shadow fg/bg.
constexpr int kSchemes[15][16] = {
    {7, 1, 23, 15, 14, 0, 7, 0, 3, 7, 0, 0, 7, 5, 7, 0},      // 1 Blue Screen (Dim)
    {11, 1, 27, 15, 14, 15, 7, 14, 4, 15, 0, 0, 7, 7, 7, 0},  // 2 Blue Screen (Bright)
    {7, 0, 23, 3, 2, 7, 6, 7, 1, 0, 7, 0, 7, 5, 7, 0},        // 3 Black Screen (Dim)
    {11, 0, 27, 15, 14, 14, 1, 14, 4, 15, 7, 0, 7, 1, 7, 0},  // 4 Black Screen (Bright)
    {0, 3, 16, 15, 14, 7, 1, 0, 7, 7, 0, 0, 7, 1, 7, 0},      // 5 Cyan Screen (Dim)
    {11, 3, 27, 15, 14, 14, 5, 14, 1, 11, 7, 0, 7, 5, 7, 0},  // 6 Cyan Screen (Bright)
    {0, 7, 16, 4, 1, 0, 2, 0, 3, 0, 7, 0, 2, 2, 7, 0},        // 7 Grey Screen (Dim)
    {11, 7, 27, 15, 14, 15, 1, 15, 3, 14, 5, 0, 2, 1, 7, 0},  // 8 Grey Screen (Bright)
    {7, 4, 23, 15, 11, 0, 7, 7, 1, 7, 0, 0, 3, 5, 7, 0},      // 9 Red Screen (Dim)
    {11, 4, 27, 15, 14, 14, 1, 11, 3, 15, 0, 0, 2, 1, 7, 0},  // 10 Red Screen (Bright)
    {0, 2, 16, 1, 4, 0, 3, 0, 7, 7, 0, 0, 7, 3, 7, 0},        // 11 Green Screen (Dim)
    {11, 2, 27, 15, 14, 14, 1, 14, 4, 15, 0, 0, 7, 1, 7, 0},  // 12 Green Screen (Bright)
    {7, 0, 31, 15, 15, 0, 7, 15, 7, 15, 0, 0, 7, 0, 7, 0},    // 13 Mono CRT / Color Card
    {7, 0, 31, 15, 15, 0, 7, 0, 7, 15, 0, 0, 7, 0, 7, 0},     // 14 Mono LCD / Color Card
    {7, 0, 31, 7, 7, 0, 7, 0, 7, 7, 0, 0, 7, 0, 7, 0},        // monochrome display
};

}  // namespace

// Bit 7 of an attribute means blinking. Foreground 31 on background 1 gives 31 + 112 + 16 = 159,
// which is bright white 15 plus 128 plus 16. The masks keep the result within one byte.
int attributeOf(int foreground, int background) {
  foreground &= 31;
  background &= 7;
  return (foreground > 15 ? foreground + 112 : foreground) + 16 * background;
}

SchemeColours schemeColours(int scheme) {
  // A scheme outside 1 to 14 takes the last row, the monochrome one; that covers 0 and also 15,
  // whose numbers are not in the table.
  const int* s = kSchemes[scheme >= 1 && scheme <= 14 ? scheme - 1 : 14];
  // Schemes 1..14 draw fields in the overlaid window colours.
  return SchemeColours{
      {s[7], s[8], s[0], s[1], s[3], s[4], s[5], s[6], s[7], s[8], s[9], s[10], s[11], s[12], s[13], s[14], s[15]},
      s[2]};
}

// Adding 16 makes the text colour blink: text foreground 7 gives 23.
SchemeColours userDefinedColours(const std::array<int, 17>& c) { return SchemeColours{c, c[2] + 16}; }

ColourRoles computeColourRoles(const SchemeColours& row, int scheme, bool monochrome) {
  const auto& c = row.colours;
  // The positions follow the order of the 17 numbers, which is also their order in the settings
  // file, so both must change together.
  int fieldFg = c[0], fieldBg = c[1], textFg = c[2], textBg = c[3], alt1 = c[4], alt2 = c[5];
  int w1Fg = c[6], w1Bg = c[7], w2Fg = c[8], w2Bg = c[9], barFg = c[10], barBg = c[11];
  int statusFg = c[12], statusBg = c[13], shading = c[14], shadowFg = c[15], shadowBg = c[16];
  ColourRoles r;
  r.defaultText = attributeOf(textFg, textBg);
  r.defaultBackground = textBg & 7;
  r.blinkingText = attributeOf(row.blinkForeground, textBg);
  r.firstAlternateText = attributeOf(alt1, textBg);
  r.secondAlternateText = attributeOf(alt2, textBg);
  r.firstWindow = attributeOf(w1Fg, w1Bg);
  r.overlaidWindow = attributeOf(w2Fg, w2Bg);
  r.fieldColour = attributeOf(fieldFg, fieldBg);
  r.fieldBackground = fieldBg & 7;
  // When fields look just like the first window, the alternate falls back to the overlaid window's
  // colours so that it can still stand out.
  r.alternateFieldColour = r.firstWindow == r.fieldColour ? r.overlaidWindow : r.firstWindow;
  r.highlightBar = attributeOf(barFg, barBg);
  r.statusLine = attributeOf(statusFg, statusBg);
  r.statusHighlight = attributeOf(15, statusBg);
  // Foreground 16 is blinking black and 31 blinking bright white. On status background 7 they give
  // 240 and 255.
  bool blackAlert = scheme == 14 || (scheme >= 1 && scheme <= 13 && scheme % 2 == 1);
  r.statusAlert = attributeOf(blackAlert ? 16 : 31, statusBg);
  r.shadow = attributeOf(shadowFg, shadowBg);
  r.blockShadingBackground = shading & 7;
  // The window alerts turn black for scheme 14 alone, unlike the status alert, which does so for
  // the odd schemes too.
  r.overlaidAlert = attributeOf(scheme == 14 ? 16 : 31, w2Bg);
  r.windowAlert = attributeOf(scheme == 14 ? 16 : 31, w1Bg);
  r.secondAlternateOnOverlaid = attributeOf(alt2, w2Bg);
  r.secondAlternateOnWindow = attributeOf(alt2, w1Bg);
  // Foreground and background are the same colour, so the text is on the screen but cannot be
  // seen.
  r.invisibleText = attributeOf(textBg, textBg);
  bool greyTitle = monochrome || scheme == 13 || scheme == 14;
  r.menuTitleBar = greyTitle ? 112 : 1;
  r.menuTitleText = greyTitle ? 112 : 15;
  if (scheme == 3) {
    r.menuTitleBar = 32;
    r.menuTitleText = 47;
  }
  if (scheme == 4 || (textBg & 7) == 0) {
    r.menuTitleBar = 46;
    r.menuTitleText = 47;
  }
  return r;
}

std::array<int, 17> userColourNumbers(SystemState& state) {
  // Filled first, so that a missing or short setting leaves usable colours.
  std::array<int, 17> numbers = schemeColours(2).colours;
  std::string bytes = readSetting(state.files, state.terminalFileName(), kUserColoursOffset, 34);
  // Takes whole two-byte integers only: 5 bytes replace the first two numbers and the odd byte is
  // ignored.
  for (size_t k = 0; k < numbers.size() && 2 * k + 1 < bytes.size(); ++k) numbers[k] = getInteger(bytes, 2 * k);
  return numbers;
}

void loadColours(SystemState& state, int /*phase*/) {
  // Both phases compute the same way; they differ only in the scheme then in force.
  if (!state.files.exists("KL.MSG")) {
    // 112 is black on grey and 78 yellow on red (4 x 16 + 14). Only the overlaid roles are set
    // here; the others keep the values they had.
    int fallback = state.displayType == "MONO" ? 112 : 78;
    state.colours.overlaidWindow = fallback;
    state.colours.secondAlternateOnOverlaid = fallback;
    state.borderStyle = 2;
    return;
  }
  auto names = readMessageBlock(state.files, "KL.MSG", kDisplayTypeBlock, 3);
  // The size is tested first, so an empty block counts as not monochrome.
  bool monochrome = names.size() > 0 && names[0] == state.displayType;
  SchemeColours row = schemeColours(monochrome ? 0 : state.colourScheme);
  // For scheme 15 the row fetched above is only a placeholder and is replaced here. A monochrome
  // display ignores the user's colours.
  if (!monochrome && state.colourScheme == kUserDefinedScheme) row = userDefinedColours(userColourNumbers(state));
  // The real scheme number is passed even on a monochrome display, so the alert colours still
  // depend on it.
  state.colours = computeColourRoles(row, state.colourScheme, monochrome);
}

}  // namespace kl
