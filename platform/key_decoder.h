#pragma once
// Turns the bytes a terminal sends (UTF-8 text, control codes, escape sequences of
// xterm, tmux and the Linux console) into the system's key texts.
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/keys.h"

namespace kl {

class KeyDecoder {
 public:
  void feed(std::string_view bytes);
  // The next complete key. An Escape that may still begin a sequence is held back
  // until escapeTimedOut says no more bytes came within the escape delay.
  std::optional<KeyEvent> next(bool escapeTimedOut);
  bool hasPendingBytes() const { return !pending_.empty(); }

 private:
  // Tries to decode one key from the front; returns the bytes used (0: need more).
  size_t decode(std::string_view in, bool escapeTimedOut, std::optional<KeyEvent>& out);
  size_t decodeEscape(std::string_view in, bool escapeTimedOut, std::optional<KeyEvent>& out);
  std::string pending_;
};

// Decodes a whole byte string at once, as if the escape delay passed at its end.
std::deque<KeyEvent> decodeKeys(std::string_view bytes);

}  // namespace kl
