/*
 * Draws one screen that exercises the console's characters, colours and frames, then shows keys as
 * they arrive. runTerminalCheck draws the screen once and loops: without a key it idles and
 * repaints the time when the minute changes, with a key it passes the text and shift states to
 * showCheckedKey. All output goes to state.console, and drawTerminalCheck computes state.colours
 * before the helpers use them.
 */
#include "tools/klcheck/terminal_check.h"

#include <cstdio>

#include "main/console/boxes.h"
#include "main/console/colours.h"
#include "main/console/date_line.h"
#include "main/console/system_state.h"
#include "platform/keys.h"

namespace kl {

namespace {

// Eight rows of 32 codes, two columns apart, each row labelled with its first code: code 65 is row
// 2, place 1, so it stands at screen row 6, column 8.
void drawCodePage(Console& con, int attribute) {
  con.writeAt(3, 2, "Code page 437", attribute);
  for (int row = 0; row < 8; ++row) {
    char label[8];
    std::snprintf(label, sizeof label, "%3d", row * 32);
    con.writeAt(4 + row, 2, label, attribute);
    for (int k = 0; k < 32; ++k)
      con.writeAt(4 + row, 6 + 2 * k, std::string(1, static_cast<char>(row * 32 + k)), attribute);
  }
}

void drawColourGrid(Console& con, int attribute) {
  con.writeAt(13, 2, "Colours (foreground across, background down)", attribute);
  for (int bg = 0; bg < 8; ++bg) {
    con.writeAt(14 + bg, 2, std::to_string(bg), attribute);
    for (int fg = 0; fg < 16; ++fg) {
      char cell[4];
      std::snprintf(cell, sizeof cell, "%2X ", fg);
      con.writeAt(14 + bg, 4 + 3 * fg, cell, attributeOf(fg, bg));
    }
  }
}

// drawFrame takes the style from state.borderStyle, so it is changed for each frame and put back
// afterwards. The left edges are 55, 63 and 71.
void drawFrames(SystemState& state) {
  int saved = state.borderStyle;
  for (int style = 1; style <= 3; ++style) {
    state.borderStyle = style;
    int left = 55 + (style - 1) * 8;
    drawFrame(state, 14, left, 17, left + 5, state.colours.firstWindow);
    state.console.writeAt(15, left + 2, std::to_string(style), state.colours.firstWindow);
  }
  state.borderStyle = saved;
  state.console.writeAt(13, 55, "Frames 1  2  3", state.colours.defaultText);
  state.console.writeAt(19, 55, "Blinking text", attributeOf(31, 1));
  state.console.writeAt(20, 55, "Shade \xB0\xB1\xB2\xDB", state.colours.defaultText);
}

}  // namespace

void drawTerminalCheck(SystemState& state) {
  Console& con = state.console;
  state.colours = computeColourRoles(schemeColours(2), 2, false);
  con.setTextMode();
  con.writeAt(1, 1, std::string(2000, ' '), state.colours.defaultText);
  paintDateAndTime(state);
  con.writeAt(2, 1, std::string(80, ' '), state.colours.statusLine);
  con.writeAt(2, 2, "Kelvane terminal check", state.colours.statusLine);
  drawCodePage(con, state.colours.defaultText);
  drawColourGrid(con, state.colours.defaultText);
  drawFrames(state);
  con.writeAt(25, 1, std::string(80, ' '), state.colours.statusLine);
  con.writeAt(25, 2, "Press keys to see how they arrive", state.colours.statusLine);
  con.writeAt(25, 73, "Esc Exit", state.colours.statusLine);
  con.setCursor(false);
}

void showCheckedKey(SystemState& state, const std::string& keyText, bool shift, bool ctrl, bool alt) {
  uint8_t mods = (shift ? kShiftMask : 0) | (ctrl ? kCtrlMask : 0) | (alt ? kAltMask : 0);
  std::string codes;
  // The cast keeps codes above 127 from printing as negative numbers where char is signed.
  for (char c : keyText) codes += (codes.empty() ? "" : " ") + std::to_string(static_cast<unsigned char>(c));
  std::string line = "Key: " + keyName(KeyEvent{keyText, mods}) + "   codes: " + codes;
  // Padding to 78 wipes what a longer line left behind; text beyond that is cut at column 79.
  line.resize(78, ' ');
  state.console.writeAt(23, 2, line, state.colours.firstAlternateText);
}

void runTerminalCheck(SystemState& state) {
  drawTerminalCheck(state);
  Console& con = state.console;
  // No minute equals -1, so the first idle pass paints the time.
  int lastMinute = -1;
  for (;;) {
    std::string k = con.readKey();
    if (k.empty()) {
      int minute = con.now().minute;
      if (minute != lastMinute) {
        paintTime(state);
        lastMinute = minute;
      }
      con.idle();
      continue;
    }
    // Esc with Alt held is shown like other keys instead of ending the check.
    if (k == key::Esc && !con.isShiftStateSet(kAltBit)) break;
    showCheckedKey(state, k, con.isShiftStateSet(kLeftShiftBit), con.isShiftStateSet(kCtrlBit),
                   con.isShiftStateSet(kAltBit));
  }
  con.writeAt(1, 1, std::string(2000, ' '), 7);
  con.locate(1, 1);
  con.setCursor(true);
  con.present();
}

}  // namespace kl
