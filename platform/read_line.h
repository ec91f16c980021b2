#pragma once
#include <string>

#include "platform/file_system.h"

namespace kl {

// Reads one text line from the file's current position: up to 857 bytes are read; the
// line is everything before the first CR, or the first 255 bytes when there is no CR.
// The position moves past the line and one more byte, and past a further LF.
std::string readLine(File& file);

}  // namespace kl
