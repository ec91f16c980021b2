/*
 * Converts between text with bracketed placeholders and its two parts, the plain lines and the
 * stacks of placeholders. parseDrawing blanks the placeholders out of the text and joins continued
 * ones into stacks; renderDrawing writes them back. stackFits is the check to make before
 * rendering, because renderDrawing itself tests nothing. Lines and columns are 1-based and count
 * the plain text, in which "[[" takes one column.
 */
#include "tools/kldesign/drawing.h"

#include <algorithm>

#include "platform/bytes.h"

namespace kl::design {

namespace {

struct Mark {
  int column;
  int width;
  std::string text;
};

}  // namespace

Drawing parseDrawing(const SourceFile& file, const std::vector<SourceLine>& lines) {
  Drawing drawing;
  std::vector<Placeholder> previous;
  std::vector<size_t> previousStacks;
  for (size_t li = 0; li < lines.size(); ++li) {
    const std::string& text = lines[li].text;
    std::string out;
    std::vector<Placeholder> current;
    std::vector<size_t> currentStacks;
    size_t i = 0;
    while (i < text.size()) {
      if (text[i] != '[') {
        out += text[i++];
        continue;
      }
      if (i + 1 < text.size() && text[i + 1] == '[') {
        out += '[';
        i += 2;
        continue;
      }
      size_t close = text.find(']', i + 1);
      if (close == std::string::npos) {
        file.fail(lines[li].number, "a \"[\" without its \"]\"; write \"[[\" for a bracket of the text itself");
      }
      // The column comes from the output so far, not from i, so an earlier "[[" counts once. In
      // "a[[b[NAME  ]" the output is "a[b", which puts the placeholder in column 4 with width 8.
      Placeholder p{static_cast<int>(li) + 1, static_cast<int>(out.size()) + 1, static_cast<int>(close - i + 1),
                    trim(text.substr(i + 1, close - i - 1)), lines[li].number};
      if (p.label.empty()) {
        // previous.size() stands for "no match". Column and width must both agree; a placeholder
        // that only overlaps the one above does not count.
        size_t above = previous.size();
        for (size_t k = 0; k < previous.size(); ++k) {
          if (previous[k].column == p.column && previous[k].width == p.width) above = k;
        }
        if (above == previous.size()) {
          file.fail(p.sourceLine,
                    "an empty placeholder continues the one above it in the same columns, and there "
                    "is none; write \"[[\" for a bracket of the text itself");
        }
        // Stacks are remembered by index because push_back may move the vector's elements.
        drawing.stacks[previousStacks[above]].lines += 1;
        currentStacks.push_back(previousStacks[above]);
      } else {
        drawing.stacks.push_back({p, 1});
        currentStacks.push_back(drawing.stacks.size() - 1);
      }
      current.push_back(p);
      out.append(p.width, ' ');
      i = close + 1;
    }
    drawing.lines.push_back(trimRight(out));
    // Only the line directly above is kept, so a line without placeholders ends every stack.
    previous = std::move(current);
    previousStacks = std::move(currentStacks);
  }
  return drawing;
}

// The label must survive parseDrawing: a "]" would close it early, a leading "[" would read as
// "[[", and outer blanks would be trimmed. Width 8 leaves room for 6 characters. Cells beyond a
// line's end or below the last line count as blank.
bool stackFits(const std::vector<std::string>& lines, const PlaceholderStack& stack) {
  const Placeholder& p = stack.top;
  const std::string& label = p.label;
  if (label.empty() || static_cast<int>(label.size()) > p.width - 2 || p.line < 1 || p.column < 1) return false;
  if (label.find(']') != std::string::npos || label.front() == '[' || label.front() == ' ' || label.back() == ' ') {
    return false;
  }
  for (int l = 0; l < stack.lines; ++l) {
    int line = p.line + l;
    if (line > static_cast<int>(lines.size())) continue;
    const std::string& text = lines[line - 1];
    for (int c = p.column; c < p.column + p.width && c <= static_cast<int>(text.size()); ++c) {
      if (text[c - 1] != ' ') return false;
    }
  }
  return true;
}

std::vector<std::string> renderDrawing(std::vector<std::string> lines, const std::vector<PlaceholderStack>& stacks) {
  std::vector<std::vector<Mark>> marks(lines.size());
  for (const PlaceholderStack& s : stacks) {
    for (int l = 0; l < s.lines; ++l) {
      size_t line = s.top.line + l;
      if (marks.size() < line) marks.resize(line);
      std::string inside = padText(l == 0 ? s.top.label : "", s.top.width - 2);
      marks[line - 1].push_back({s.top.column, s.top.width, "[" + inside + "]"});
    }
  }
  lines.resize(marks.size());
  std::vector<std::string> out;
  for (size_t li = 0; li < lines.size(); ++li) {
    const std::string& text = lines[li];
    std::string rendered;
    int column = 1;
    auto markAt = [&](int c) -> const Mark* {
      for (const Mark& m : marks[li]) {
        if (m.column == c) return &m;
      }
      return nullptr;
    };
    int end = static_cast<int>(text.size());
    for (const Mark& m : marks[li]) end = std::max(end, m.column + m.width - 1);
    while (column <= end) {
      // Marks are looked up before the text, and the column then jumps over the whole placeholder,
      // so the blanks beneath it are not copied as well.
      if (const Mark* m = markAt(column)) {
        rendered += m->text;
        column += m->width;
        continue;
      }
      char c = column <= static_cast<int>(text.size()) ? text[column - 1] : ' ';
      rendered += c == '[' ? "[[" : std::string(1, c);
      ++column;
    }
    out.push_back(trimRight(rendered));
  }
  return out;
}

}  // namespace kl::design
