/*
 * Turns script text into the key events and waits that a scripted terminal plays back.
 * parseKeyScript walks the text and hands each braced token other than a wait to parseKey, which
 * strips the modifiers and looks the rest up through namedKey. A faulty token throws
 * std::invalid_argument before any steps are returned, so a caller never gets half a script.
 */
#include "platform/key_script.h"

#include <stdexcept>
#include <string>

#include "platform/bytes.h"
#include "platform/code_page.h"

namespace kl {

namespace {

std::string namedKey(const std::string& name) {
  static const struct {
    const char* name;
    const std::string* text;
  } kKeys[] = {
      {"ENTER", &key::Enter}, {"ESC", &key::Esc}, {"TAB", &key::Tab},   {"BACKSPACE", &key::Backspace},
      {"HOME", &key::Home},   {"UP", &key::Up},   {"PGUP", &key::PgUp}, {"LEFT", &key::Left},
      {"RIGHT", &key::Right}, {"END", &key::End}, {"DOWN", &key::Down}, {"PGDN", &key::PgDn},
      {"INS", &key::Ins},     {"DEL", &key::Del},
  };
  for (const auto& k : kKeys)
    if (name == k.name) return *k.text;
  if (name == "SPACE") return " ";
  if (name.size() >= 2 && name[0] == 'F') {
    int n = std::atoi(name.c_str() + 1);
    // atoi ignores trailing junk and leading zeros, so the number is written out again and
    // compared: F01 and F1X both read as 1 but are refused.
    if (int scan = functionKeyScanCode(n); scan && std::to_string(n) == name.substr(1)) return extendedKey(scan);
  }
  return "";
}

KeyEvent parseKey(const std::string& token) {
  std::string rest = token;
  uint8_t mods = 0;
  for (;;) {
    size_t plus = rest.find('+');
    // A plus sign at the very end is the key itself, not a separator: SHIFT++ leaves "+" with
    // Shift held.
    if (plus == std::string::npos || plus + 1 >= rest.size()) break;
    std::string m = upperCase(rest.substr(0, plus));
    if (m == "SHIFT")
      mods |= kShiftMask;
    else if (m == "CTRL")
      mods |= kCtrlMask;
    else if (m == "ALT")
      mods |= kAltMask;
    else
      break;
    rest = rest.substr(plus + 1);
  }
  std::string upper = upperCase(rest);
  std::string text = namedKey(upper);
  if (text.empty() && rest.size() == 1) {
    char c = rest[0];
    // Ctrl is tested before Alt, so a letter with both becomes a control character. Ctrl+C gives
    // 'C' - 'A' + 1 = 3, the same text and modifier the key decoder reports for byte 3.
    if (mods & kCtrlMask) {
      char u = static_cast<char>(upperCase(rest)[0]);
      if (u < 'A' || u > 'Z') throw std::invalid_argument("no Ctrl key for " + token);
      text = std::string(1, static_cast<char>(u - 'A' + 1));
    } else if (mods & kAltMask) {
      int scan = altScanCode(c);
      text = scan ? extendedKey(scan) : rest;
    } else {
      text = rest;
    }
  }
  if (text.empty()) throw std::invalid_argument("unknown key in script: {" + token + "}");
  // Shift+Tab is a key of its own, as the terminal reports it: not a Tab with Shift held.
  if (text == key::Tab && (mods & kShiftMask)) return KeyEvent{key::ShiftTab, mods};
  // A zero byte followed by a scan code marks an extended key, whose code changes with the
  // modifiers held.
  if (text.size() == 2 && text[0] == '\0')
    text = extendedKey(scanCodeWithModifiers(static_cast<unsigned char>(text[1]), mods));
  return KeyEvent{text, mods};
}

}  // namespace

std::vector<ScriptStep> parseKeyScript(std::string_view script) {
  std::vector<ScriptStep> steps;
  // Converting first makes each character one byte, so the loop can step byte by byte.
  std::string bytes = fromUtf8(script);
  for (size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c != '{') {
      steps.emplace_back(KeyEvent{std::string(1, c), 0});
      continue;
    }
    if (i + 1 < bytes.size() && bytes[i + 1] == '{') {
      steps.emplace_back(KeyEvent{"{", 0});
      ++i;
      continue;
    }
    // The token ends at the first closing brace, so '}' cannot be named inside braces; outside
    // them it is an ordinary key.
    size_t close = bytes.find('}', i + 1);
    if (close == std::string::npos) throw std::invalid_argument("unclosed { in key script");
    std::string token = bytes.substr(i + 1, close - i - 1);
    i = close;
    if (upperCase(token).rfind("WAIT ", 0) == 0) {
      // Text that is not a number reads as 0, a wait that is over at once. {WAIT} without the
      // space is taken for a key name and throws.
      steps.emplace_back(WaitStep{std::atoi(token.c_str() + 5)});
      continue;
    }
    steps.emplace_back(parseKey(token));
  }
  return steps;
}

}  // namespace kl
