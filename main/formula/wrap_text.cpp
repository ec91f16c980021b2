/*
 * Lays a text out as one string of fixed-width lines, without separators; a width or height of
 * zero or less gives an empty string, and text beyond the last line is dropped.
 */
#include "main/formula/wrap_text.h"

namespace kl {

std::string wrapText(std::string_view text, int lineWidth, int lineCount) {
  if (lineWidth <= 0 || lineCount <= 0) return std::string();
  size_t w = static_cast<size_t>(lineWidth), h = static_cast<size_t>(lineCount);
  std::string rest(text);
  if (rest.size() < w * h) rest.resize(w * h, ' ');
  std::string out;
  size_t at = 0;
  for (size_t line = 1; line <= h; ++line) {
    std::string_view chunk = std::string_view(rest).substr(std::min(at, rest.size()), w);
    size_t take = chunk.size();
    size_t cr = chunk.find('\r');
    if (cr != std::string_view::npos) {
      chunk = chunk.substr(0, cr);
      take = cr + 1;
    } else if (line < h && chunk.size() == w && chunk.back() != ' ') {
      // The last line keeps its word: there is no further line to take it.
      size_t blank = chunk.rfind(' ');
      // With width 8, "the quick" is first cut to "the quic"; the blank at index 3 makes take 4,
      // so the next line starts at "quick". Without a blank the word is split at the width.
      if (blank != std::string_view::npos) take = blank + 1;
      chunk = chunk.substr(0, take);
    }
    out += chunk;
    out.resize(line * w, ' ');
    at += take;
  }
  return out;
}

}  // namespace kl
