#pragma once
// The in-place editors of every typed text: the line editor for one-line texts and the
// block editor for texts laid out as lines of a grid, with word wrap. Both return the
// edited text and the key that ended editing.
#include <string>
#include <string_view>

namespace kl {

struct SystemState;

struct EditResult {
  std::string text{};
  // One character, or code 0 + scan code; "ALT" after F1; Enter when a full field left by itself.
  std::string lastKey{};
};

// text's length is the field's width and stays fixed. clearOnFirstKey: the first key
// typed blanks the field; it is cleared once the first key has been handled in the
// field. mode: "C" concealed (one "*" per character, no clock), "F" refuses
// ( ) + - * / % , . = < > [ ] ' : and "R" the same but "*", "X" no clock.
EditResult editLine(SystemState& state, int row, int column, int colour, const std::string& text, bool& clearOnFirstKey,
                    std::string_view mode);

// text holds lines x width characters, line after line.
EditResult editBlock(SystemState& state, int topRow, int leftColumn, int width, int lines, int colour,
                     const std::string& text);

}  // namespace kl
