/*
 * Edits a CHOICE field by offering its choices in a list and returning the chosen text with the
 * key that ended the edit. editChoice paints the numbered list and the field again on each pass of
 * its loop, until a choice is made or a key arrives that is not printable. The space bar opens the
 * full list when there are more than nine choices. On the way out the saved screen comes back and
 * the field is written over it.
 */
#include "main/entry/choice_editor.h"

#include <algorithm>

#include "main/console/system_state.h"
#include "main/entry/editor_common.h"
#include "main/text/choice_list.h"
#include "main/text/edit_cursor.h"
#include "platform/bytes.h"
#include "platform/keys.h"

namespace kl {

namespace {

// One key press must be enough to pick, so the numbers end at 9.
constexpr size_t kNumbered = 9;

// From column 30 rightwards for a field left of column 41, else in columns 1 to 40.
ChoiceListOptions listPlace(SystemState& state, const FieldPlace& place, ChoiceMode mode, size_t items) {
  ChoiceListOptions options;
  options.mode = mode;
  options.colour = state.colours.overlaidWindow;
  int height = static_cast<int>(std::min<size_t>(items, 17)) + 2;
  // The list starts below the field but is moved up to end by row 23. Nine items make a height of
  // 11, so a field on row 20 gets its list at row 13, not 21.
  options.topRow = std::clamp(place.row + 1, 3, std::max(3, 24 - height));
  if (place.column < 41) {
    options.align = BoxAlign::Left;
    options.column = 30;
  } else {
    options.align = BoxAlign::Right;
    options.column = 40;
  }
  return options;
}

std::vector<std::string> numberedItems(const std::vector<std::string>& choices, size_t count) {
  size_t width = 0;
  // Stored trailing blanks do not count, so the longest visible choice sets the width of all
  // items.
  for (size_t i = 0; i < count; ++i) width = std::max(width, trimRight(choices[i]).size());
  std::vector<std::string> items;
  for (size_t i = 0; i < count; ++i) items.push_back(std::to_string(i + 1) + "   " + padText(choices[i], width));
  return items;
}

}  // namespace

EditResult editChoice(SystemState& state, const FieldPlace& place, const std::string& text,
                      const std::vector<std::string>& choices) {
  Console& console = state.console;
  if (choices.empty()) return {text, nextEditorKey(state)};
  std::string saved = console.saveRectangle(3, 1, 24, 80);
  // Row 25 is saved apart, so that rows 3 to 24 can be restored while the hint about more choices
  // stays.
  std::string row25 = console.saveRectangle(25, 1, 25, 80);
  size_t shown = std::min(choices.size(), kNumbered);
  std::vector<std::string> items = numberedItems(choices, shown);
  ChoiceListOptions options = listPlace(state, place, ChoiceMode::Print, shown);
  EditColours colours = editColours(state, place.colour);
  std::string value = text;
  std::string key;
  for (;;) {
    choiceList(state, items, options);
    if (choices.size() > kNumbered) {
      console.writeAt(25, 1, padText(kMoreChoicesText, 80), state.colours.statusLine);
    }
    // Written after the list, which may lie over the field.
    console.writeAt(place.row, place.column, value, colours.field);
    showEditCursor(state, true);
    console.locate(place.row, place.column);
    key = nextEditorKey(state);
    size_t digit = key.size() == 1 && key[0] >= '1' && key[0] <= '9' ? static_cast<size_t>(key[0] - '0') : 0;
    if (digit >= 1 && digit <= shown) {
      // Padding to the old length keeps the field's screen width.
      value = padText(choices[digit - 1], text.size());
      // A choice made is reported as Enter, so the caller never sees the digit.
      key = key::Enter;
      break;
    }
    if (key == " " && choices.size() > kNumbered) {
      console.restoreRectangle(3, 1, saved);
      ChoiceListResult all = choiceList(state, choices, listPlace(state, place, ChoiceMode::Choice, choices.size()));
      console.restoreRectangle(3, 1, saved);
      // Any other value means nothing was picked, and the numbered list is painted again.
      if (all.choice >= 1 && all.choice <= static_cast<int>(choices.size())) {
        value = padText(choices[static_cast<size_t>(all.choice) - 1], text.size());
        key = key::Enter;
        break;
      }
      continue;
    }
    // Other printable keys are ignored; the rest end the edit and go to the caller.
    if (!isPrintable(key)) break;
  }
  // Picking the value already there does not count as a change.
  if (value != text) state.entry.fieldChanged = true;
  console.restoreRectangle(3, 1, saved);
  console.restoreRectangle(25, 1, row25);
  console.writeAt(place.row, place.column, value, place.colour);
  return {value, key};
}

}  // namespace kl
