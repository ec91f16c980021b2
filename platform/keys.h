#pragma once
// Key texts as the system reads them: one character, or code 0 followed by the PC scan code.
#include <cstdint>
#include <string>

namespace kl {

// Bits of the keyboard's shift state, as isShiftStateSet numbers them.
enum ShiftBit : int { kRightShiftBit = 0, kLeftShiftBit = 1, kCtrlBit = 2, kAltBit = 3 };
constexpr uint8_t kShiftMask = (1 << kRightShiftBit) | (1 << kLeftShiftBit);
constexpr uint8_t kCtrlMask = 1 << kCtrlBit;
constexpr uint8_t kAltMask = 1 << kAltBit;

struct KeyEvent {
  std::string text;
  uint8_t modifiers = 0;  // shift-state bits held with the key
  bool operator==(const KeyEvent&) const = default;
};

inline std::string extendedKey(int scanCode) { return std::string(1, '\0') + static_cast<char>(scanCode); }

namespace key {
inline const std::string Enter = "\r";
inline const std::string Esc = "\x1b";
inline const std::string Tab = "\t";
inline const std::string Backspace = "\b";
inline const std::string F1 = extendedKey(59);
inline const std::string F2 = extendedKey(60);
inline const std::string F3 = extendedKey(61);
inline const std::string F4 = extendedKey(62);
inline const std::string F5 = extendedKey(63);
inline const std::string F6 = extendedKey(64);
inline const std::string F7 = extendedKey(65);
inline const std::string F8 = extendedKey(66);
inline const std::string F9 = extendedKey(67);
inline const std::string F10 = extendedKey(68);
inline const std::string F11 = extendedKey(133);
inline const std::string F12 = extendedKey(134);
inline const std::string Home = extendedKey(71);
inline const std::string Up = extendedKey(72);
inline const std::string PgUp = extendedKey(73);
inline const std::string Left = extendedKey(75);
inline const std::string Right = extendedKey(77);
inline const std::string End = extendedKey(79);
inline const std::string Down = extendedKey(80);
inline const std::string PgDn = extendedKey(81);
inline const std::string Ins = extendedKey(82);
inline const std::string Del = extendedKey(83);
inline const std::string ShiftTab = extendedKey(15);
}  // namespace key

// The scan code of F1..F12 (n = 1..12).
int functionKeyScanCode(int n);
// Alt held with a letter or digit gives code 0 and the key's own scan code.
int altScanCode(char c);  // 0 when the key has none

// The scan code a PC keyboard gives a key held with Ctrl, Alt or Shift: F-keys and some
// cursor keys have codes of their own (Shift+F1 = 84, Ctrl+Right = 116, Alt+F1 = 104).
int scanCodeWithModifiers(int scan, uint8_t modifiers);

// A readable name for a key text ("F1", "Enter", "Ctrl+S", "A"), for screens and tests.
std::string keyName(const KeyEvent& key);

}  // namespace kl
