/*
 * Maps a field's style letter and the colour marks' kinds to the colours now configured. Style
 * letters match in either case.
 */
#include "main/storage/field_style.h"

namespace kl {

namespace {
char folded(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
}  // namespace

int styleColourFor(char styleCode, const ColourRoles& colours) {
  return folded(styleCode) == kAlternateStyle ? colours.alternateFieldColour : colours.fieldColour;
}

// A lower-case 'h' also comes back as 'H', so a caller need test only the one letter.
char hiddenDisplayFor(char styleCode) { return folded(styleCode) == kHiddenStyle ? kHiddenStyle : ' '; }

void applyColourKinds(std::vector<ColourMark>& marks, const ColourRoles& colours) {
  for (ColourMark& mark : marks) {
    switch (mark.kind) {
      case 1: mark.attribute = static_cast<int16_t>(colours.firstAlternateText); break;
      case 2: mark.attribute = static_cast<int16_t>(colours.secondAlternateText); break;
      case 3: mark.attribute = static_cast<int16_t>(colours.blinkingText); break;
      default: break;
    }
  }
}

}  // namespace kl
