#pragma once
// The editor of CHOICE fields: the first nine choices in a numbered list beside the field,
// where a digit picks one; with ten or more the space bar offers them all in the list
// widget.
#include <string>
#include <vector>

#include "main/entry/number_editor.h"

namespace kl {

inline constexpr std::string_view kMoreChoicesText = "Press the Space Bar for More Choices.";

// text: the field's edit text (its screen width); a choice made is padded to it.
EditResult editChoice(SystemState& state, const FieldPlace& place, const std::string& text,
                      const std::vector<std::string>& choices);

}  // namespace kl
