#include "main/entry/settings_editors.h"

#include "main/entry/number_editor.h"

namespace kl {

// A settings field holds a value whenever it is entered: the first digit typed starts it
// afresh, and a cursor key first lets the user change single digits instead.
NumberEditors settingsNumberEditors() {
  return {
      .integer =
          [](SystemState& state, const NumberPlace& place, const std::string& text) {
            bool clearOnFirstKey = true;
            return editInteger(state, {place.row, place.column, place.colour}, text, clearOnFirstKey);
          },
      .fixed =
          [](SystemState& state, const NumberPlace& place, const std::string& text, int decimals) {
            bool clearOnFirstKey = true;
            return editFixed(state, {place.row, place.column, place.colour}, text, clearOnFirstKey, decimals);
          },
  };
}

}  // namespace kl
