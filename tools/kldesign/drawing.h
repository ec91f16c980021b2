#pragma once
// Screens and report layouts drawn as text: placeholders "[NAME    ]" mark where a value
// goes and how wide it is. Used for form pages and procedure layouts alike.
//
// Every "[" ... "]" on a line is a placeholder; "[[" is a literal "[". An empty placeholder
// directly below another in the same columns continues it: a value of several lines.
#include <string>
#include <vector>

#include "tools/kldesign/source_file.h"

namespace kl::design {

struct Placeholder {
  int line = 0;       // 1-based line of the drawing
  int column = 0;     // 1-based column of "["
  int width = 0;      // from "[" to "]", both included
  std::string label;  // the text inside, without surrounding blanks
  int sourceLine = 0;
};

// A run of placeholders in the same columns on consecutive lines.
struct PlaceholderStack {
  Placeholder top;
  int lines = 1;
};

struct Drawing {
  std::vector<std::string> lines;  // the drawing with placeholders turned into blanks
  std::vector<PlaceholderStack> stacks;
};

Drawing parseDrawing(const SourceFile& file, const std::vector<SourceLine>& lines);

// The drawing with the stacks drawn in and every literal "[" doubled. Each stack must
// fit (stackFits).
std::vector<std::string> renderDrawing(std::vector<std::string> lines, const std::vector<PlaceholderStack>& stacks);

// Whether a stack can be drawn: its label fits between the brackets and reads back, and
// its area is blank in the lines.
bool stackFits(const std::vector<std::string>& lines, const PlaceholderStack& stack);

}  // namespace kl::design
