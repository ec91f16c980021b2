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

// Where the word starts that holds the last cell of the line starting at `start`, when a
// blank stands before it on the line; -1 otherwise.
int wordAtLineEnd(const std::string& s, int width, int start) {
  int end = start + width - 1;
  if (end >= static_cast<int>(s.size()) || s[end] == ' ') return -1;
  int word = end;
  while (word > start && s[word - 1] != ' ') --word;
  return word == start ? -1 : word;
}

// When the line that starts at `start` ends inside a word with a blank before it on the
// line, inserts blanks so that the word starts the next line. A cursor on the word or
// after it keeps its character.
void moveWordToNextLine(std::string& s, int width, int start, int& cursor) {
  int word = wordAtLineEnd(s, width, start);
  if (word < 0) return;
  int count = start + width - word;
  s.insert(static_cast<size_t>(word), static_cast<size_t>(count), ' ');
  if (cursor >= word) cursor += count;
}

// Only blanks from p on: what an edit may push out of the block.
bool blankFrom(std::string_view text, int p) {
  return p >= static_cast<int>(text.size()) || trimRight(text.substr(static_cast<size_t>(p))).empty();
}

void fitToSize(TextGrid& grid, bool wasPastEnd) {
  grid.text.resize(static_cast<size_t>(grid.size()), ' ');
  if (grid.cursor >= grid.size()) grid.cursor = wasPastEnd ? grid.size() : grid.size() - 1;
}

// Lays a rebuilt paragraph out from the given line on, in place of the lines up to `last`,
// and puts the lines below the paragraph back after it. Line by line: a line below the
// first loses its leading blanks first, then the word that reaches its last cell goes to
// the next line, on every line but the block's last (as the word wrap does), so no blank
// that is about to go can push a word along. False, with the grid unchanged, when text
// would run past the block's last cell.
bool layOutParagraph(TextGrid& grid, int line, int last, std::string rebuilt) {
  const int w = grid.width;
  const int base = grid.lineStart(line);
  int cursor = grid.cursor - base;
  for (int i = 0; i * w < static_cast<int>(rebuilt.size()); ++i) {
    const int start = i * w;
    if (i > 0) {
      size_t text = rebuilt.find_first_not_of(' ', static_cast<size_t>(start));
      int blanks = static_cast<int>((text == std::string::npos ? rebuilt.size() : text) - start);
      rebuilt.erase(static_cast<size_t>(start), static_cast<size_t>(blanks));
      if (cursor >= start) cursor = std::max(start, cursor - blanks);
    }
    if (line + i + 1 < grid.lines) moveWordToNextLine(rebuilt, w, start, cursor);
  }
  rebuilt = trimRight(rebuilt);
  rebuilt.resize(std::max<size_t>((rebuilt.size() + w - 1) / w, 1) * w, ' ');
  std::string text = grid.text.substr(0, base) + rebuilt + grid.text.substr(grid.lineStart(last + 1));
  if (!blankFrom(text, grid.size())) return false;
  grid.text = std::move(text);
  grid.cursor = base + cursor;
  fitToSize(grid, false);
  return true;
}

// The text of the paragraph's lines from `from` to `last`, each without its trailing
// blanks and after one blank.
std::string followingLines(const TextGrid& grid, int from, int last) {
  std::string text;
  for (int j = from; j <= last; ++j) text += " " + trimRight(grid.line(j));
  return text;
}

// Joins the next line's text to the line at the given column: the paragraph is rebuilt
// from the line's first `column` characters followed directly by the next line's text.
bool joinNextLine(TextGrid& grid, int line, int column) {
  int last = paragraphLastLine(grid, line);
  std::string rebuilt = std::string(grid.line(line).substr(0, static_cast<size_t>(column))) +
                        trimRight(grid.line(line + 1)) + followingLines(grid, line + 2, last);
  return layOutParagraph(grid, line, last, rebuilt);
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
    int word = wordAtLineEnd(grid.text, grid.width, grid.lineStart(i));
    if (word < 0) continue;
    // The blanks that move the word push the end of the block out: when text stands
    // there, the wrap waits for room rather than lose it.
    if (!blankFrom(grid.text, grid.size() - (grid.lineStart(i + 1) - word))) return false;
    int cursor = wasPastEnd ? -1 : grid.cursor;
    moveWordToNextLine(grid.text, grid.width, grid.lineStart(i), cursor);
    if (!wasPastEnd) grid.cursor = cursor;
    fitToSize(grid, wasPastEnd);
    return true;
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

BlockEdit deleteAtLineEnd(TextGrid& grid) {
  int line = grid.lineOf(grid.cursor);
  if (line >= grid.lines - 1 || !grid.onlyBlanksFrom(grid.cursor)) return BlockEdit::NotApplicable;
  if (grid.lineBlank(line) && grid.columnOf(grid.cursor) == 0) {
    removeLine(grid, line);
    return BlockEdit::Made;
  }
  if (grid.lineBlank(line + 1)) {
    removeLine(grid, line + 1);
    return BlockEdit::Made;
  }
  if (!beginsWithWord(grid.line(line + 1))) return BlockEdit::NotApplicable;
  return joinNextLine(grid, line, grid.columnOf(grid.cursor)) ? BlockEdit::Made : BlockEdit::Refused;
}

BlockEdit cutSelection(TextGrid& grid, int start, int end) {
  const int w = grid.width;
  end = std::min(end, grid.size() - 1);
  const int first = grid.lineOf(start), lastSelected = grid.lineOf(end);
  std::string kept = std::string(grid.line(first).substr(0, static_cast<size_t>(grid.columnOf(start))));
  std::string rest = std::string(grid.line(lastSelected).substr(static_cast<size_t>(grid.columnOf(end) + 1)));
  if (first == lastSelected) {
    grid.text.replace(static_cast<size_t>(grid.lineStart(first)), static_cast<size_t>(w), padText(kept + rest, w));
    grid.cursor = start;
    return BlockEdit::Made;
  }
  // The lines between go and the end line's rest comes right below the start line; it is
  // then joined at the selection's start as a Del there would join it.
  TextGrid cut = grid;
  cut.text = grid.text.substr(0, static_cast<size_t>(grid.lineStart(first))) + padText(kept, w) + padText(rest, w) +
             grid.text.substr(static_cast<size_t>(grid.lineStart(lastSelected + 1)));
  cut.text.resize(static_cast<size_t>(grid.size()), ' ');
  cut.cursor = start;
  if (cut.lineBlank(first + 1))
    removeLine(cut, first + 1);
  else if (!joinNextLine(cut, first, grid.columnOf(start)))
    return BlockEdit::Refused;
  grid = std::move(cut);
  return BlockEdit::Made;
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
  // When the paragraph would not fit any more, the word stays where it is.
  int last = paragraphLastLine(grid, line);
  layOutParagraph(grid, line, last, trimRight(grid.line(line)) + followingLines(grid, line + 1, last));
}

}  // namespace kl
