/*
 * Converts stored field values to fixed-width edit text, renders that text for display, and hands
 * a field to the editor that suits its type. The type name drives the choices, with key class N
 * marking the values that are read as numbers first. Display width times height gives the size of
 * a field's box, and the display and editing paths both pad to it.
 */
#include "main/entry/field_editors.h"

#include <algorithm>
#include <vector>

#include "main/console/system_state.h"
#include "main/entry/choice_editor.h"
#include "main/entry/masked_editor.h"
#include "main/entry/number_editor.h"
#include "main/formula/dates.h"
#include "main/formula/number_display.h"
#include "main/storage/field_descriptor.h"
#include "main/storage/field_values.h"
#include "platform/bytes.h"

namespace kl {

namespace {

size_t widthOf(const FieldDescriptor& field) { return static_cast<size_t>(std::max<int>(field.displayWidth, 0)); }

bool isMasked(const FieldDescriptor& field) {
  return field.typeName == "DATE" || field.typeName == "TIME" || field.typeName == "FORMATTED TEXT";
}

// TIME has a fixed mask; its editMask is not consulted.
std::string maskOf(const FieldDescriptor& field) {
  if (field.typeName == "TIME") return "??:??:??";
  return trimRight(field.editMask);
}

}  // namespace

// A text block with extraLines 3 is 4 lines high.
int fieldHeight(const FieldDescriptor& field) { return field.typeName == "TEXT BLOCK" ? field.extraLines + 1 : 1; }

std::string emptyEditText(const FieldDescriptor& field) {
  if (isMasked(field)) return displayTemplate(maskOf(field), kMaskPlaceholder, widthOf(field));
  // A block is one continuous string, line after line: width 40 and height 3 give 120 blanks.
  if (field.typeName == "TEXT BLOCK") return std::string(widthOf(field) * static_cast<size_t>(fieldHeight(field)), ' ');
  return std::string(widthOf(field), ' ');
}

std::string editTextOf(const FieldDescriptor& field, const std::string& stored, const Settings& settings) {
  size_t width = widthOf(field);
  if (field.keyClass == 'N') {
    std::optional<double> value = storedNumber(stored);
    // A blank date or time shows its empty mask; other blank numbers go on to their formatter
    // without a value.
    if (!value && (field.typeName == "DATE" || field.typeName == "TIME")) return emptyEditText(field);
    int w = static_cast<int>(width);
    if (field.typeName == "DATE") return padText(formatDate(value, settings), width);
    if (field.typeName == "TIME") return padText(formatTime(value), width);
    if (field.typeName == "FIXED POINT") return formatFixed(value, field.decimals, w, settings.numberFormat);
    if (field.typeName == "FLOATING PT") return formatFloat(value, w, settings.numberFormat);
    return formatInteger(value, w, settings.numberFormat);
  }
  if (field.typeName == "TEXT BLOCK") return padText(stored, width * static_cast<size_t>(fieldHeight(field)));
  // Content of blanks only counts as empty here, so the user sees the mask instead of a bare
  // field.
  if (field.typeName == "FORMATTED TEXT" && trim(stored).empty()) return emptyEditText(field);
  return padText(stored, width);
}

std::string shownText(const FieldDescriptor& field, const std::string& editText) {
  size_t size = widthOf(field) * static_cast<size_t>(fieldHeight(field));
  // Trailing blanks are trimmed before counting: "AB C  " in a box of 6 shows four stars and two
  // blanks. Inner blanks do count.
  if (field.hiddenDisplay == 'H') return padText(std::string(trimRight(editText).size(), '*'), size);
  return padText(editText, size);
}

EditResult editField(SystemState& state, const FieldDescriptor& field, const std::string& editText,
                     bool& clearOnFirstKey) {
  FieldPlace place{field.screenRow, field.screenColumn, field.styleColour};
  // The text is brought to the full box size first, so the editors start from a string that covers
  // the field.
  std::string text = padText(editText, widthOf(field) * static_cast<size_t>(fieldHeight(field)));
  const std::string& type = field.typeName;
  if (type == "INTEGER") return editInteger(state, place, text, clearOnFirstKey);
  if (type == "FIXED POINT") return editFixed(state, place, text, clearOnFirstKey, field.decimals);
  if (type == "FLOATING PT") return editFloat(state, place, text, clearOnFirstKey);
  if (isMasked(field)) {
    // DATE and TIME always set this flag; FORMATTED TEXT sets it only when decimals is 2.
    bool digits = type != "FORMATTED TEXT" || field.decimals == 2;
    return editMasked(state, place, text, clearOnFirstKey, {maskOf(field), kMaskPlaceholder, digits});
  }
  if (type == "CHOICE") return editChoice(state, place, text, field.choiceItems);
  // On a colour display this replaces the field's own colour, but only for text blocks and plain
  // text; the editors above receive the style colour through place.
  int colour = state.displayType == "COLOR" ? attributeOf(5, 7) : field.styleColour;
  if (type == "TEXT BLOCK")
    return editBlock(state, place.row, place.column, field.displayWidth, fieldHeight(field), colour, text);
  return editLine(state, place.row, place.column, colour, text, clearOnFirstKey, field.hiddenDisplay == 'H' ? "C" : "");
}

}  // namespace kl
