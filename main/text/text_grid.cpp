#include "main/text/text_grid.h"

#include <algorithm>

#include "platform/bytes.h"

namespace kl {

namespace {

int trimmedLength(std::string_view line) { return static_cast<int>(trimRight(line).size()); }

// Length of the line's first word: the characters before its first blank.
int firstWordLength(std::string_view line) {
  size_t blank = line.find(' ');
  return static_cast<int>(blank == std::string_view::npos ? line.size() : blank);
}

// The line begins with a word that a blank follows on the same line.
bool beginsWithWord(std::string_view line) {
  return !line.empty() && line[0] != ' ' && line.find(' ') != std::string_view::npos;
}

// When the line that starts at `start` ends inside a word with a blank before it on the
// line, inserts blanks so that the word starts the next line. A cursor on the word or
// after it keeps its character. Returns the number of blanks inserted.
int moveWordToNextLine(std::string& s, int width, int start, int& cursor) {
  int end = start + width - 1;
  if (end >= static_cast<int>(s.size()) || s[end] == ' ') return 0;
  int word = end;
  while (word > start && s[word - 1] != ' ') --word;
  if (word == start) return 0;
  int count = end + 1 - word;
  s.insert(static_cast<size_t>(word), static_cast<size_t>(count), ' ');
  if (cursor >= word) cursor += count;
  return count;
}

void fitToSize(TextGrid& grid, bool wasPastEnd) {
  grid.text.resize(static_cast<size_t>(grid.size()), ' ');
  if (grid.cursor >= grid.size()) grid.cursor = wasPastEnd ? grid.size() : grid.size() - 1;
}

// Lays a rebuilt paragraph out from the given line on, wrapping its line ends, and puts
// the lines below the paragraph back after it.
void layOutParagraph(TextGrid& grid, int line, int last, std::string rebuilt) {
  const int w = grid.width;
  const int base = grid.lineStart(line);
  int cursor = grid.cursor - base;
  for (int i = 0; i <= last - line; ++i) moveWordToNextLine(rebuilt, w, i * w, cursor);
  rebuilt.resize((rebuilt.size() + w - 1) / w * w, ' ');
  // A separating blank that landed at the start of a line goes.
  for (size_t start = w; start < rebuilt.size(); start += w) {
    std::string_view row = std::string_view(rebuilt).substr(start, w);
    int blanks = static_cast<int>(row.size() - trimLeft(row).size());
    if (blanks == 0 || blanks == w) continue;
    rebuilt.replace(start, w, padText(trimLeft(row), w));
    if (cursor >= static_cast<int>(start) && cursor < static_cast<int>(start) + w)
      cursor = std::max(static_cast<int>(start), cursor - blanks);
  }
  std::string below = grid.text.substr(grid.lineStart(last + 1));
  grid.text = grid.text.substr(0, base) + rebuilt + below;
  grid.cursor = base + cursor;
  fitToSize(grid, false);
}

// The text of the paragraph's lines from `from` to `last`, each without its trailing
// blanks and after one blank.
std::string followingLines(const TextGrid& grid, int from, int last) {
  std::string text;
  for (int j = from; j <= last; ++j) text += " " + trimRight(grid.line(j));
  return text;
}

}  // namespace

TextGrid::TextGrid(std::string t, int w, int n) : text(std::move(t)), width(std::max(w, 1)), lines(std::max(n, 1)) {
  text.resize(static_cast<size_t>(size()), ' ');
}

bool TextGrid::lineBlank(int i) const { return trimmedLength(line(i)) == 0; }

bool TextGrid::onlyBlanksFrom(int p) const {
  int end = lineStart(lineOf(p)) + width;
  for (int k = p; k < end; ++k)
    if (text[k] != ' ') return false;
  return true;
}

void insertCharacter(TextGrid& grid, int p, char c) {
  grid.text.insert(static_cast<size_t>(p), 1, c);
  grid.text.pop_back();
}

void deleteCharacters(TextGrid& grid, int p, int count) {
  count = std::min(count, grid.size() - p);
  grid.text.erase(static_cast<size_t>(p), static_cast<size_t>(count));
  grid.text.append(static_cast<size_t>(count), ' ');
}

void insertBlankLine(TextGrid& grid, int line) {
  grid.text.insert(static_cast<size_t>(grid.lineStart(line)), static_cast<size_t>(grid.width), ' ');
  grid.text.resize(static_cast<size_t>(grid.size()));
}

void removeLine(TextGrid& grid, int line) { deleteCharacters(grid, grid.lineStart(line), grid.width); }

bool wrapFirstLine(TextGrid& grid) {
  bool wasPastEnd = grid.cursor >= grid.size();
  for (int i = 0; i + 1 < grid.lines; ++i) {
    int cursor = wasPastEnd ? -1 : grid.cursor;
    if (moveWordToNextLine(grid.text, grid.width, grid.lineStart(i), cursor) > 0) {
      if (!wasPastEnd) grid.cursor = cursor;
      fitToSize(grid, wasPastEnd);
      return true;
    }
  }
  return false;
}

int paragraphLastLine(const TextGrid& grid, int line) {
  int firstWords = 0, trailingBlanks = 0;
  for (int w = line + 2; w < grid.lines; ++w) {
    if (grid.line(w)[0] == ' ') return w - 1;
    firstWords += firstWordLength(grid.line(w));
    trailingBlanks += grid.width - trimmedLength(grid.line(w - 1));
    // The first words would have fitted on the lines before: those breaks were typed.
    if (firstWords + 2 < trailingBlanks) return w - 1;
  }
  return grid.lines - 1;
}

bool blockEnter(TextGrid& grid) {
  int line = grid.lineOf(grid.cursor);
  if (line == grid.lines - 1) return true;
  if (grid.lineBlank(line) || grid.columnOf(grid.cursor) == 0) {
    insertBlankLine(grid, line);
  } else if (grid.onlyBlanksFrom(grid.cursor)) {
    insertBlankLine(grid, line + 1);
  } else {
    // The rest of the line is pushed to the start of the next one; the word wrap sorts
    // out what that pushes past the following line ends.
    int blanks = grid.width - grid.columnOf(grid.cursor);
    grid.text.insert(static_cast<size_t>(grid.cursor), static_cast<size_t>(blanks), ' ');
    grid.text.resize(static_cast<size_t>(grid.size()));
  }
  grid.cursor = grid.lineStart(line + 1);
  return false;
}

bool deleteAtLineEnd(TextGrid& grid) {
  int line = grid.lineOf(grid.cursor);
  if (line >= grid.lines - 1 || !grid.onlyBlanksFrom(grid.cursor)) return false;
  if (grid.lineBlank(line) && grid.columnOf(grid.cursor) == 0) {
    removeLine(grid, line);
    return true;
  }
  if (grid.lineBlank(line + 1)) {
    removeLine(grid, line + 1);
    return true;
  }
  if (!beginsWithWord(grid.line(line + 1))) return false;
  int last = paragraphLastLine(grid, line);
  std::string rebuilt = std::string(grid.line(line).substr(0, grid.columnOf(grid.cursor))) +
                        trimRight(grid.line(line + 1)) + followingLines(grid, line + 2, last);
  layOutParagraph(grid, line, last, rebuilt);
  return true;
}

void pullUpAfterDeletion(TextGrid& grid) {
  if (grid.cursor >= grid.size()) return;
  int line = grid.lineOf(grid.cursor);
  if (line >= grid.lines - 1) return;
  std::string_view next = grid.line(line + 1);
  if (grid.onlyBlanksFrom(grid.cursor) && !grid.lineBlank(line + 1) && next[0] == ' ') {
    deleteCharacters(grid, grid.lineStart(line + 1), static_cast<int>(next.size() - trimLeft(next).size()));
    return;
  }
  if (!beginsWithWord(next)) return;
  // Exactly room for a blank, the word and one more blank: the word comes up.
  if (grid.width - trimmedLength(grid.line(line)) != firstWordLength(next) + 2) return;
  int last = paragraphLastLine(grid, line);
  layOutParagraph(grid, line, last, trimRight(grid.line(line)) + followingLines(grid, line + 1, last));
}

}  // namespace kl
