#include "platform/read_line.h"

#include <string_view>

namespace kl {

std::string readLine(File& file) {
  constexpr size_t kWindow = 857;
  constexpr size_t kLongest = 255;
  uint64_t start = file.position();
  // One byte more than the window, to see the LF after a CR in its last byte.
  std::string chunk = file.readAt(start, kWindow + 1);
  size_t cr = std::string_view(chunk).substr(0, kWindow).find('\r');
  std::string line = cr == std::string_view::npos ? chunk.substr(0, kLongest) : chunk.substr(0, cr);
  uint64_t next = start + line.size() + 1;
  size_t after = line.size() + 1;
  if (after < chunk.size() && chunk[after] == '\n') ++next;
  file.seek(next);
  return line;
}

}  // namespace kl
