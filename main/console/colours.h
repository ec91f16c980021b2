#pragma once
// Colour roles: the attributes every screen is drawn with, computed from a colour scheme.
#include <array>

namespace kl {

struct SystemState;

constexpr int kUserDefinedScheme = 15;

// attribute = foreground (16..31: blinking foreground - 16) + 16 x background.
int attributeOf(int foreground, int background);

struct ColourRoles {
  int defaultText = 7;
  int defaultBackground = 0;
  int blinkingText = 135;
  int firstAlternateText = 15;
  int secondAlternateText = 14;
  int firstWindow = 112;
  int overlaidWindow = 112;
  int fieldColour = 112;
  int fieldBackground = 7;
  int alternateFieldColour = 112;
  int highlightBar = 7;
  int statusLine = 112;
  int statusHighlight = 127;
  int statusAlert = 240;
  int shadow = 7;
  int blockShadingBackground = 0;
  int overlaidAlert = 255;
  int windowAlert = 255;
  int secondAlternateOnOverlaid = 126;
  int secondAlternateOnWindow = 126;
  int invisibleText = 0;
  int menuTitleBar = 112;
  int menuTitleText = 112;
};

// The colour numbers of one scheme, in the order of the user-defined colours
// (field fg/bg, text fg/bg, alternate 1, alternate 2, window 1 fg/bg, window 2 fg/bg,
// bar fg/bg, status fg/bg, shading bg, shadow fg/bg), plus the blinking foreground.
struct SchemeColours {
  std::array<int, 17> colours;
  int blinkForeground;
};

// Schemes 1..14; 0 gives the monochrome row.
SchemeColours schemeColours(int scheme);
// Scheme 15 from its 17 numbers (field colours of its own, blinking = text fg + 16).
SchemeColours userDefinedColours(const std::array<int, 17>& colours);

ColourRoles computeColourRoles(const SchemeColours& row, int scheme, bool monochrome);

// The 17 numbers of scheme 15 as this terminal's settings file holds them; numbers the
// file does not hold keep the values of scheme 2.
std::array<int, 17> userColourNumbers(SystemState& state);

// Recomputes the roles of the shared state for the display type and colour scheme in
// force (phase 1 at start-up, phase 2 once the terminal settings are read).
void loadColours(SystemState& state, int phase);

}  // namespace kl
