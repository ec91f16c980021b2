#pragma once
// The standard framed box with its shadow.
#include <string>

namespace kl {

struct SystemState;

struct FrameCharacters {
  char topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};

// Style 1 double lines, 2 single lines, 3 blanks; anything else is taken as 1.
FrameCharacters frameCharacters(int borderStyle);
// The style boxes are drawn in now: blanks while an error is waiting to be shown.
int effectiveBorderStyle(const SystemState& state);

// Frames drawn in columns left and right with one blank margin outside each; the box
// does not save what it covers.
void messageBox(SystemState& state, int top, int left, int bottom, int right, int attribute);

// Draws the frame of a box (with its blank margin columns) in the current border style.
void drawFrame(SystemState& state, int top, int left, int bottom, int right, int attribute);
// The shadow cells of a box: remembered before the box is drawn, rewritten afterwards.
struct ShadowCells {
  int top, left, bottom, right;
  std::string chars;
};
ShadowCells rememberShadow(const SystemState& state, int top, int left, int bottom, int right);
void drawShadow(SystemState& state, const ShadowCells& cells);

}  // namespace kl
