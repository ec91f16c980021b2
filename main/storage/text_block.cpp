/*
 * Cuts the value into lines of w characters and rebuilds it as running text, judging from the free
 * room at a line's end whether the break after it was typed.
 */
#include "main/storage/text_block.h"

#include <vector>

#include "platform/bytes.h"

namespace kl {

std::string textBlockToParagraphs(std::string_view value, int w, int h) {
  if (w < 1 || h < 1) return "";
  const size_t width = size_t(w), lines = size_t(h);
  std::string grid = padText(value, width * lines);
  std::vector<std::string> line(lines);
  for (size_t i = 0; i < lines; ++i) line[i] = grid.substr(i * width, width);

  std::string out;
  for (size_t i = 0; i + 1 < lines; ++i) {
    std::string text = trimRight(line[i]);
    std::string next = trimRight(line[i + 1]);
    if (text.empty()) {
      out += '\r';
    } else if (!next.empty()) {
      // With w = 10, "the cat" leaves 3 free: a next word "sat" needs 3 + 1 with its blank, so the
      // lines join; a next word "a" needs 2, less than 3, and gives CR.
      size_t trailing = width - text.size();
      size_t firstWord = line[i + 1].find(' ');
      if (firstWord == std::string::npos) firstWord = width;
      // When the next word would have fitted on this line, the break was typed.
      out += text + (firstWord + 1 < trailing ? '\r' : ' ');
    } else {
      out += text + '\r';
    }
  }
  std::string last = line[lines - 1];
  out += trimRight(last).empty() ? std::string("\r") : last;
  if (out.size() < width * lines) out.resize(width * lines, ' ');
  return out;
}

}  // namespace kl
