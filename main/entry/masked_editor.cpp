/*
 * Edits a text in place under a template, letting the cursor stand on the input positions alone.
 * The positions are collected once, and the cursor is an index into that list, so stepping over
 * fixed characters needs no special case. Each pass redraws the field, takes a key and either
 * changes the text or leaves with the key, which tells the caller where to go next.
 */
#include "main/entry/masked_editor.h"

#include <algorithm>
#include <vector>

#include "main/console/system_state.h"
#include "main/entry/editor_common.h"
#include "main/text/edit_cursor.h"
#include "platform/bytes.h"
#include "platform/keys.h"

namespace kl {

std::string displayTemplate(const std::string& mask, char placeholder, size_t width) {
  std::string shown = padText(mask, width);
  std::replace(shown.begin(), shown.end(), placeholder, ' ');
  return shown;
}

EditResult editMasked(SystemState& state, const FieldPlace& place, const std::string& text, bool& clearOnFirstKey,
                      const MaskRules& rules) {
  if (text.empty()) return {text, key::Enter};
  std::string mask = padText(rules.mask, text.size());
  std::vector<size_t> inputs;
  for (size_t i = 0; i < mask.size(); ++i)
    if (mask[i] == rules.placeholder) inputs.push_back(i);
  std::string edited = text;
  // The fixed characters are the template's, whatever the text held there.
  for (size_t i = 0; i < mask.size(); ++i)
    if (mask[i] != rules.placeholder) edited[i] = mask[i];
  // With no input position the cursor has nowhere to stand, so the field is left as if by Enter.
  if (inputs.empty()) return {edited, key::Enter};

  Console& console = state.console;
  EditColours colours = editColours(state, place.colour);
  size_t at = 0;  // index into inputs
  for (;;) {
    console.writeAt(place.row, place.column, edited, colours.field);
    int column = place.column + static_cast<int>(inputs[at]);
    console.writeAt(place.row, column, edited.substr(inputs[at], 1), colours.cursor);
    showEditCursor(state, true);
    console.locate(place.row, column);
    std::string key = nextEditorKey(state);
    bool leave = false;
    if (isPrintable(key)) {
      char c = key[0];
      // A character refused here changes nothing on the screen, but it still uses up the clearing
      // on the first key.
      if (!rules.digitsOnly || (c >= '0' && c <= '9')) {
        if (clearOnFirstKey) {
          edited = displayTemplate(mask, rules.placeholder, mask.size());
          at = 0;
        }
        edited[inputs[at]] = c;
        state.entry.fieldChanged = true;
        if (at + 1 == inputs.size()) {
          key = key::Enter;  // a full field leaves by itself
          leave = true;
        } else {
          ++at;
        }
      }
    } else if (key == key::Backspace) {
      // Steps back first and then blanks; on the first position it blanks that one.
      if (at > 0) --at;
      edited[inputs[at]] = ' ';
    } else if (key == key::Del) {
      edited[inputs[at]] = ' ';
    } else if (key == key::Left) {
      if (at == 0)
        leave = true;
      else
        --at;
    } else if (key == key::Right) {
      if (at + 1 == inputs.size())
        leave = true;
      else
        ++at;
    } else if (key == key::Home && at > 0) {
      at = 0;
    } else if (key == key::End && at + 1 < inputs.size()) {
      at = inputs.size() - 1;
    } else {
      leave = true;
    }
    clearOnFirstKey = false;
    if (leave) {
      // Drawn once more in the field's resting colour, which also removes the cursor cell.
      console.writeAt(place.row, place.column, edited, place.colour);
      return {edited, key};
    }
  }
}

EditResult editPlainLine(SystemState& state, const FieldPlace& place, int width, const std::string& text) {
  // A local flag set to false keeps the offered text when the first key is typed.
  bool clear = false;
  return editLine(state, place.row, place.column, place.colour, padText(text, static_cast<size_t>(std::max(width, 0))),
                  clear, "X");
}

}  // namespace kl
