#include "main/procedures/line_wrap.h"

#include "platform/bytes.h"

namespace kl {

std::string wrapLines(std::string_view text, int width) {
  std::string out;
  std::string line;
  auto endLine = [&](std::string_view ended) {
    out.append(ended);
    out += "\r\n";
  };
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r') {
      endLine(line);
      line.clear();
      // A CR LF in the text is one line end, not a line end and a stray LF.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      continue;
    }
    if (width < 1 || line.size() < static_cast<size_t>(width)) {
      line += c;
      continue;
    }
    if (c == ' ') {
      endLine(trimRight(line));
      line.clear();
      continue;
    }
    size_t space = line.rfind(' ');
    if (space == std::string::npos) {
      endLine(line);
      line.assign(1, c);
    } else {
      endLine(std::string_view(line).substr(0, space + 1));
      line = line.substr(space + 1) + c;
    }
  }
  if (!line.empty() || out.empty()) endLine(line);
  return out;
}

}  // namespace kl
