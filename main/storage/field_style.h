#pragma once
// The colours a form is drawn in: the value colour chosen by a field's display style and
// the colour kinds of the colour marks. Both follow the colour configuration in force,
// so a prepared form image applies them again when it is read.
#include <vector>

#include "main/console/colours.h"
#include "main/storage/definition_file.h"

namespace kl {

// First characters of `displayStyle` with a meaning; any other draws in the field colour.
constexpr char kHiddenStyle = 'H';     // the value is not shown as typed
constexpr char kAlternateStyle = 'A';  // the alternate field colour

int styleColourFor(char styleCode, const ColourRoles& colours);
// `hiddenDisplay` for a style: kHiddenStyle or a blank.
char hiddenDisplayFor(char styleCode);

// Kind 1, 2, 3: the first alternate, second alternate and blinking text colours; any
// other kind keeps the stored attribute.
void applyColourKinds(std::vector<ColourMark>& marks, const ColourRoles& colours);

}  // namespace kl
