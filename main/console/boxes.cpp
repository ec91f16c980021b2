/*
 * Draws a framed box whose shadow recolours the text beneath it. messageBox first remembers the
 * characters where the shadow will fall, then opens the box, frames it, and rewrites those
 * characters in the shadow's attribute. rememberShadow and drawShadow must walk the cells in the
 * same order, because only the characters are stored and not their positions.
 */
#include "main/console/boxes.h"

#include "main/console/system_state.h"

namespace kl {

FrameCharacters frameCharacters(int borderStyle) {
  switch (borderStyle) {
    case 2: return {'\xDA', '\xBF', '\xC0', '\xD9', '\xC4', '\xB3'};
    case 3: return {' ', ' ', ' ', ' ', ' ', ' '};
    default: return {'\xC9', '\xBB', '\xC8', '\xBC', '\xCD', '\xBA'};
  }
}

int effectiveBorderStyle(const SystemState& state) { return state.errorFlag == ErrorFlag::Set ? 3 : state.borderStyle; }

// Takes two columns beside the box, then the row below it. A box from 5,15 to 20,65 gives 30 + 53
// = 83 characters. Cells off the screen are read as blanks, so the count depends on the box alone.
ShadowCells rememberShadow(const SystemState& state, int top, int left, int bottom, int right) {
  ShadowCells cells{top, left, bottom, right, ""};
  for (int r = top + 1; r <= bottom; ++r) {
    cells.chars += static_cast<char>(state.console.readCharAt(r, right + 2));
    cells.chars += static_cast<char>(state.console.readCharAt(r, right + 3));
  }
  for (int c = left + 1; c <= right + 3; ++c) cells.chars += static_cast<char>(state.console.readCharAt(bottom + 1, c));
  return cells;
}

void drawShadow(SystemState& state, const ShadowCells& s) {
  if (state.colourScheme == 14) return;
  // Schemes 1, 3 and so on up to 13 use attribute 0, black on black, which hides the text under
  // the shadow.
  bool oddScheme = state.colourScheme >= 1 && state.colourScheme <= 13 && state.colourScheme % 2 == 1;
  int attribute = oddScheme ? 0 : state.colours.shadow;
  size_t k = 0;
  // Cells off the screen are skipped: writeAt would carry them onto the next row.
  auto put = [&](int row, int column) {
    // k moves on even for a skipped cell; otherwise later cells would get the wrong characters.
    char c = s.chars[k++];
    if (row <= kRows && column <= kColumns) state.console.writeAt(row, column, std::string(1, c), attribute);
  };
  for (int r = s.top + 1; r <= s.bottom; ++r) {
    put(r, s.right + 2);
    put(r, s.right + 3);
  }
  for (int c = s.left + 1; c <= s.right + 3; ++c) put(s.bottom + 1, c);
}

void drawFrame(SystemState& state, int top, int left, int bottom, int right, int attribute) {
  FrameCharacters f = frameCharacters(effectiveBorderStyle(state));
  int inner = right - left - 1;
  // A negative width cast to size_t would ask for an enormous string.
  if (inner < 0) inner = 0;
  auto line = [&](char l, char fill, char r) {
    std::string s = " ";
    s += l;
    s += std::string(static_cast<size_t>(inner), fill);
    s += r;
    s += ' ';
    return s;
  };
  // Text must not wrap onto the next row: clip the line to the screen.
  auto put = [&](int row, const std::string& text) {
    // The text starts with the margin, one column left of the frame. For left = 1 that is column
    // 0, so one character is cut and the corner lands in column 1.
    int column = left - 1;
    std::string t = text;
    if (column > kColumns) return;
    if (column < 1) {
      if (static_cast<int>(t.size()) <= 1 - column) return;
      t = t.substr(static_cast<size_t>(1 - column));
      column = 1;
    }
    if (column + static_cast<int>(t.size()) - 1 > kColumns) t.resize(static_cast<size_t>(kColumns - column + 1));
    if (row >= 1 && row <= kRows && !t.empty()) state.console.writeAt(row, column, t, attribute);
  };
  put(top, line(f.topLeft, f.horizontal, f.topRight));
  for (int r = top + 1; r < bottom; ++r) put(r, line(f.vertical, ' ', f.vertical));
  put(bottom, line(f.bottomLeft, f.horizontal, f.bottomRight));
}

void messageBox(SystemState& state, int top, int left, int bottom, int right, int attribute) {
  ShadowCells shadow = rememberShadow(state, top, left, bottom, right);
  state.console.explodeBox(top, left, bottom, right, attribute, 10);
  drawFrame(state, top, left, bottom, right, attribute);
  drawShadow(state, shadow);
}

}  // namespace kl
