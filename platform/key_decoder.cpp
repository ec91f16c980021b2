/*
 * Cuts a growing byte buffer into keys, one at a time from the front. feed appends, and next calls
 * decode until a key comes out, the buffer is empty or more bytes are needed; bytes that mean no
 * key are dropped on the way. decode handles plain characters and passes anything starting with
 * Escape to decodeEscape, which calls decode again for the key after a bare Escape. Both return
 * the bytes used, and 0 leaves the buffer untouched for a later call.
 */
#include "platform/key_decoder.h"

#include "platform/code_page.h"

namespace kl {

namespace {

// Bounds the scan for a final byte, so that an endless run of parameters cannot hold back the keys
// behind it.
constexpr size_t kLongestSequence = 32;

// Modifier parameter of an xterm sequence (2 Shift, 3 Alt, 5 Ctrl, ...) to shift bits.
uint8_t modifiersOf(int param) {
  // The parameter is one more than a sum of bits: 6 gives 5, which is 1 + 4, Shift and Ctrl.
  // Higher bits are ignored.
  if (param < 2) return 0;
  int m = param - 1;
  uint8_t bits = 0;
  if (m & 1) bits |= kShiftMask;
  if (m & 2) bits |= kAltMask;
  if (m & 4) bits |= kCtrlMask;
  return bits;
}

KeyEvent extended(int scan, uint8_t mods) { return KeyEvent{extendedKey(scanCodeWithModifiers(scan, mods)), mods}; }

int tildeScan(int n) {
  switch (n) {
    case 1:
    case 7: return 71;
    case 2: return 82;
    case 3: return 83;
    case 4:
    case 8: return 79;
    case 5: return 73;
    case 6: return 81;
    case 11: return 59;
    case 12: return 60;
    case 13: return 61;
    case 14: return 62;
    case 15: return 63;
    case 17: return 64;
    case 18: return 65;
    case 19: return 66;
    case 20: return 67;
    case 21: return 68;
    case 23: return 133;
    case 24: return 134;
    default: return 0;
  }
}

int letterScan(char c) {
  switch (c) {
    case 'A': return 72;
    case 'B': return 80;
    case 'C': return 77;
    case 'D': return 75;
    case 'H': return 71;
    case 'F': return 79;
    case 'P': return 59;
    case 'Q': return 60;
    case 'R': return 61;
    case 'S': return 62;
    case 'E': return 0;  // keypad centre
    default: return -1;
  }
}

KeyEvent plainKey(unsigned char c) {
  // Both codes count as Backspace, and the next line takes Enter, Tab and Escape; these tests must
  // precede the 1 to 26 range, which would report 8, 9 and 13 as Ctrl with a letter.
  if (c == 127 || c == 8) return KeyEvent{key::Backspace, 0};
  if (c == 13 || c == 9 || c == 27) return KeyEvent{std::string(1, static_cast<char>(c)), 0};
  if (c >= 1 && c <= 26) return KeyEvent{std::string(1, static_cast<char>(c)), kCtrlMask};
  return KeyEvent{std::string(1, static_cast<char>(c)), 0};
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes) { pending_.append(bytes); }

std::optional<KeyEvent> KeyDecoder::next(bool escapeTimedOut) {
  while (!pending_.empty()) {
    std::optional<KeyEvent> out;
    size_t used = decode(pending_, escapeTimedOut, out);
    if (used == 0) return std::nullopt;
    pending_.erase(0, used);
    if (out) return out;
  }
  return std::nullopt;
}

size_t KeyDecoder::decode(std::string_view in, bool escapeTimedOut, std::optional<KeyEvent>& out) {
  unsigned char c = static_cast<unsigned char>(in[0]);
  if (c == 27) return decodeEscape(in, escapeTimedOut, out);
  if (c == 0) return 1;  // Ctrl+Space: no key of the system
  if (c < 0x80) {
    out = plainKey(c);
    return 1;
  }
  size_t len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
  if (len == 0) return 1;  // a stray continuation byte
  // An incomplete character waits for its remaining bytes. After the timeout only the lead byte is
  // dropped, and the continuation bytes behind it then go one by one as strays.
  if (in.size() < len) return escapeTimedOut ? 1 : 0;
  std::string mapped = fromUtf8(in.substr(0, len));
  // A real question mark is a single byte below 0x80 and was handled above, so '?' here is taken
  // as a character without a counterpart and gives no key.
  if (mapped.size() == 1 && mapped[0] != '?') out = KeyEvent{mapped, 0};
  // A broken character ends before the first byte that does not continue it, so that byte is
  // decoded afresh: E2 41 42 uses one byte and leaves A and B.
  for (size_t k = 1; k < len; ++k)
    if ((static_cast<unsigned char>(in[k]) & 0xC0) != 0x80) return k;
  return len;
}

size_t KeyDecoder::decodeEscape(std::string_view in, bool escapeTimedOut, std::optional<KeyEvent>& out) {
  if (in.size() == 1) {
    if (!escapeTimedOut) return 0;
    out = KeyEvent{key::Esc, 0};
    return 1;
  }
  char intro = in[1];
  if (intro == '[' || intro == 'O') {
    // Linux console function keys: ESC [ [ A .. E.
    if (intro == '[' && in.size() >= 3 && in[2] == '[') {
      if (in.size() < 4) return escapeTimedOut ? 3 : 0;
      char f = in[3];
      if (f >= 'A' && f <= 'E') out = extended(59 + (f - 'A'), 0);
      return 4;
    }
    // Parameters, then a final byte in 0x40..0x7E.
    size_t i = 2;
    int params[4] = {0, 0, 0, 0};
    int count = 0;
    bool anyDigit = false;
    while (i < in.size() && i < kLongestSequence) {
      char ch = in[i];
      if (ch >= '0' && ch <= '9') {
        // The limit keeps a parameter below 100000, so a long run of digits cannot overflow the
        // int.
        if (count < 4 && params[count] < 10000) params[count] = params[count] * 10 + (ch - '0');
        anyDigit = true;
        ++i;
        continue;
      }
      if (ch == ';') {
        if (count < 3) ++count;
        ++i;
        continue;
      }
      if (ch >= 0x20 && ch <= 0x3F) {  // other parameter or intermediate bytes
        ++i;
        continue;
      }
      break;
    }
    if (i >= in.size()) {
      // Giving up uses only the Escape; the bytes after it are then decoded as ordinary
      // characters.
      if (i >= kLongestSequence || escapeTimedOut) {
        out = KeyEvent{key::Esc, 0};
        return 1;
      }
      return 0;
    }
    char final = in[i];
    size_t used = i + 1;
    if (final < 0x40 || final > 0x7E) {  // not a sequence after all
      out = KeyEvent{key::Esc, 0};
      return 1;
    }
    // ESC [ 1 ; 5 A carries its modifier in the second parameter, 5 for Ctrl. After ESC O a single
    // parameter is the modifier itself.
    uint8_t mods = modifiersOf(count >= 1 ? params[1] : (intro == 'O' ? params[0] : 0));
    if (final == '~') {
      int scan = tildeScan(params[0]);
      // An unknown number gives no key, but the whole sequence is still used up, so its bytes do
      // not show up as typed text.
      if (scan) out = extended(scan, mods);
      return used;
    }
    if (final == 'Z') {
      out = KeyEvent{key::ShiftTab, kShiftMask};
      return used;
    }
    if (intro == 'O' && final == 'M') {
      out = KeyEvent{key::Enter, 0};
      return used;
    }
    int scan = letterScan(final);
    // ESC [ A, ESC [ 1 A and ESC [ 1 ; 2 A all count as keys; ESC [ 5 A, a lone parameter other
    // than 1, is swallowed. Both 0 and -1 from letterScan mean no key.
    if (scan > 0 && (intro == 'O' || !anyDigit || params[0] == 1 || count >= 1)) out = extended(scan, mods);
    return used;
  }
  // Escape then a key: that key with Alt held.
  std::optional<KeyEvent> inner;
  size_t used = decode(in.substr(1), escapeTimedOut, inner);
  if (used == 0) return 0;
  if (inner) {
    KeyEvent k = *inner;
    // Only the first Escape is used, so the second stays in the buffer for the next round. ESC ESC
    // [ A does not come here: its inner key is Up, which becomes Alt with Up below.
    if (k.text == key::Esc) {  // two Escapes: the first stands alone
      out = KeyEvent{key::Esc, 0};
      return 1;
    }
    k.modifiers |= kAltMask;
    if (k.text.size() == 1) {
      int scan = altScanCode(k.text[0]);
      if (scan) k.text = extendedKey(scan);
    } else if (k.text.size() == 2 && k.text[0] == '\0') {
      k.text = extendedKey(scanCodeWithModifiers(static_cast<unsigned char>(k.text[1]), kAltMask));
    }
    out = k;
  }
  return used + 1;
}

// With the timeout flag set, decode never answers 0 for a non-empty buffer, so the loop ends only
// when every byte has been used.
std::deque<KeyEvent> decodeKeys(std::string_view bytes) {
  KeyDecoder d;
  d.feed(bytes);
  std::deque<KeyEvent> keys;
  while (auto k = d.next(true)) keys.push_back(*k);
  return keys;
}

}  // namespace kl
