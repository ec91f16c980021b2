/*
 * Runs a small overtyping editor on a text of fixed width: each pass repaints the whole value,
 * waits for a key, and changes one character or ends.
 */
#include "main/startup/password_field.h"

#include "main/console/system_state.h"
#include "platform/bytes.h"

namespace kl {

namespace {

void show(SystemState& state, int row, int column, int colour, const std::string& text, bool concealed) {
  // Only trailing blanks stay blank: "AB C" in a field of 20 shows four stars.
  std::string shown = concealed ? padText(std::string(trimRight(text).size(), '*'), text.size()) : text;
  state.console.writeAt(row, column, shown, colour);
}

}  // namespace

// A plain line entry: characters, Backspace, and any other key to leave.
std::string editPasswordField(SystemState& state, int row, int column, int colour, const std::string& text,
                              const std::string& mode) {
  std::string value = text;
  const size_t width = value.size();
  const bool concealed = mode == "C";
  size_t cursor = 0;
  for (;;) {
    show(state, row, column, colour, value, concealed);
    if (cursor >= width) {
      state.lastKey = key::Enter;  // a full field leaves by itself
      break;
    }
    state.console.locate(row, column + static_cast<int>(cursor));
    state.console.setCursor(true);
    std::string key = state.console.waitForKey();
    // The cast keeps codes above 127, which a signed char makes negative, among the accepted
    // characters.
    if (key.size() == 1 && static_cast<unsigned char>(key[0]) > 31) {
      value[cursor++] = key[0];
    } else if (key == key::Backspace) {
      // At the first column there is nothing to erase and the key has no effect.
      if (cursor > 0) value[--cursor] = ' ';
    } else {
      state.lastKey = key;
      break;
    }
  }
  state.console.setCursor(false);
  return padText(trimLeft(value), width);
}

}  // namespace kl
