#pragma once
// The editor of each field type, called on the field's place on the screen, and the
// conversions between a field's stored value and the edit text its editor shows. The
// entry screen, the procedure input screen and the settings dialogs edit through these.
#include <string>

#include "main/text/text_editors.h"

namespace kl {

struct FieldDescriptor;
struct Settings;
struct SystemState;

// The placeholder of edit masks (the entry-screen message block can name another).
inline constexpr char kMaskPlaceholder = '?';

// The text the field's editor starts from: numbers formatted for the field's width and
// type, dates and times in their masks (the empty mask when blank), texts as stored.
std::string editTextOf(const FieldDescriptor& field, const std::string& stored, const Settings& settings);
// The edit text of an empty field.
std::string emptyEditText(const FieldDescriptor& field);
// The screen text of a field that is not being edited: its edit text, or one "*" per
// character for a hidden field, cut or padded to its screen box.
std::string shownText(const FieldDescriptor& field, const std::string& editText);
// Text block fields are as many lines high as they have; every other field one.
int fieldHeight(const FieldDescriptor& field);

// Edits the field in place; clearOnFirstKey is the form's option (the first character
// typed replaces the content) and comes back as the editor left it.
EditResult editField(SystemState& state, const FieldDescriptor& field, const std::string& editText,
                     bool& clearOnFirstKey);

}  // namespace kl
