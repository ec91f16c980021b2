/*
 * Turns keys into PC scan codes and key events into readable names. One table of F-key codes
 * serves three ways: read directly, searched backwards to see whether a code is an F-key, and
 * searched again when a name is built. Nothing here keeps state, and a result of 0 from the two
 * lookup functions means the key has no code.
 */
#include "platform/keys.h"

#include <cstdio>

namespace kl {

int functionKeyScanCode(int n) {
  // F1 to F10 run from 59 to 68; F11 and F12 lie apart at 133 and 134.
  if (n >= 1 && n <= 10) return 58 + n;
  if (n == 11) return 133;
  if (n == 12) return 134;
  return 0;
}

int altScanCode(char c) {
  static const char kRows[] = "QWERTYUIOP";
  static const char kHome[] = "ASDFGHJKL";
  static const char kBottom[] = "ZXCVBNM";
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  // Neighbouring keys have neighbouring codes, so the place in the row is the offset: 'E' is
  // third, giving 16 + 2 = 18.
  for (int i = 0; kRows[i]; ++i)
    if (kRows[i] == c) return 16 + i;
  for (int i = 0; kHome[i]; ++i)
    if (kHome[i] == c) return 30 + i;
  for (int i = 0; kBottom[i]; ++i)
    if (kBottom[i] == c) return 44 + i;
  if (c >= '1' && c <= '9') return 120 + (c - '1');
  if (c == '0') return 129;
  if (c == '-') return 130;
  if (c == '=') return 131;
  return 0;
}

// The PC scan code of a cursor or editing key, adjusted for Ctrl, Alt and Shift where
// the PC keyboard gives such keys codes of their own.
int scanCodeWithModifiers(int scan, uint8_t mods) {
  if (mods & kCtrlMask) {
    switch (scan) {
      case 75: return 115;
      case 77: return 116;
      case 79: return 117;
      case 81: return 118;
      case 71: return 119;
      case 73: return 132;
      default: break;
    }
  }
  int fkey = 0;
  for (int n = 1; n <= 12; ++n)
    if (functionKeyScanCode(n) == scan) fkey = n;
  if (fkey) {
    // With several modifiers held, Alt wins over Ctrl and Ctrl over Shift.
    int block = (mods & kAltMask) ? 3 : (mods & kCtrlMask) ? 2 : (mods & kShiftMask) ? 1 : 0;
    if (block == 0) return scan;
    // Blocks of ten follow each other from 84: Ctrl+F3 gives 84 + 10 + 2 = 96.
    if (fkey <= 10) return 84 + (block - 1) * 10 + (fkey - 1);
    // F11 and F12 come in pairs from 135: Alt+F12 gives 135 + 4 + 1 = 140.
    return 135 + (block - 1) * 2 + (fkey - 11);
  }
  return scan;
}

std::string keyName(const KeyEvent& k) {
  std::string prefix;
  if (k.modifiers & kCtrlMask) prefix += "Ctrl+";
  if (k.modifiers & kAltMask) prefix += "Alt+";
  if (k.modifiers & kShiftMask) prefix += "Shift+";
  const std::string& t = k.text;
  if (t.size() == 2 && t[0] == '\0') {
    int scan = static_cast<unsigned char>(t[1]);
    for (int n = 1; n <= 12; ++n)
      if (functionKeyScanCode(n) == scan) return prefix + "F" + std::to_string(n);
    switch (scan) {
      case 71: return prefix + "Home";
      case 72: return prefix + "Up";
      case 73: return prefix + "PgUp";
      case 75: return prefix + "Left";
      case 77: return prefix + "Right";
      case 79: return prefix + "End";
      case 80: return prefix + "Down";
      case 81: return prefix + "PgDn";
      case 82: return prefix + "Ins";
      case 83: return prefix + "Del";
      // Code 15 already implies Shift, so it is added only when the prefix lacks it.
      case 15: return prefix + (k.modifiers & kShiftMask ? "" : "Shift+") + "Tab";
      default: break;
    }
    return prefix + "scan " + std::to_string(scan);
  }
  if (t.size() != 1) return prefix + "?";
  unsigned char c = static_cast<unsigned char>(t[0]);
  switch (c) {
    case 13: return prefix + "Enter";
    case 27: return prefix + "Esc";
    case 9: return prefix + "Tab";
    case 8: return prefix + "Backspace";
    case 32: return prefix + "Space";
    default: break;
  }
  // Enter, Tab and Backspace also lie in 1 to 26 and were named above; code 19 becomes Ctrl+S.
  if (c >= 1 && c <= 26) {
    if (!(k.modifiers & kCtrlMask)) prefix += "Ctrl+";
    return prefix + static_cast<char>('A' + c - 1);
  }
  char buf[16];
  if (c < 32 || c == 127) {
    std::snprintf(buf, sizeof buf, "code %d", c);
    return prefix + buf;
  }
  return prefix + std::string(1, static_cast<char>(c));
}

}  // namespace kl
