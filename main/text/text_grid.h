#pragma once
// A text laid out as lines of equal width, with a cursor: what the editors work on. The
// text is one run of characters, so inserting or deleting moves everything after it,
// and the word-wrap rules below keep the lines readable.
#include <string>
#include <string_view>

namespace kl {

struct TextGrid {
  TextGrid(std::string text, int width, int lines);

  std::string text;  // lines x width characters
  int width;
  int lines;
  int cursor = 0;  // 0-based; size() once typing has run past the last cell

  int size() const { return width * lines; }
  int lineOf(int p) const { return p / width; }
  int columnOf(int p) const { return p % width; }
  int lineStart(int line) const { return line * width; }
  std::string_view line(int i) const { return std::string_view(text).substr(lineStart(i), width); }
  bool lineBlank(int i) const;
  // Only blanks from p to the end of its line.
  bool onlyBlanksFrom(int p) const;
};

// Plain edits: the text keeps its size.
void insertCharacter(TextGrid& grid, int p, char c);      // the rest moves right, the last character is lost
void deleteCharacters(TextGrid& grid, int p, int count);  // the rest moves left, blanks fill the end
void insertBlankLine(TextGrid& grid, int line);           // the lines below move down, the last one is lost
void removeLine(TextGrid& grid, int line);                // the lines below move up, a blank line fills the bottom

// The word wrap run after every key: the first line (from the top, the last line
// excepted) whose last cell ends a word that has a blank before it on the line has
// that word moved to the start of the next line. True when a line wrapped; a wrap that
// would push text out of the block is not made.
bool wrapFirstLine(TextGrid& grid);

// The last line of the paragraph that starts at the given line.
int paragraphLastLine(const TextGrid& grid, int line);

// Enter in a block: inserts or splits lines; true when the key leaves the editor
// (on the last line).
bool blockEnter(TextGrid& grid);

// What an edit that re-wraps a paragraph did. It is refused, leaving the grid as it was,
// when the re-wrapped text would run past the block's last cell: no key loses text that way.
enum class BlockEdit { NotApplicable, Made, Refused };

// Del with only blanks from the cursor to the end of its line: removes a blank line or
// joins the next line at the cursor. NotApplicable when an ordinary Del applies.
BlockEdit deleteAtLineEnd(TextGrid& grid);

// Deletes the characters from start to end (both included) as one edit and puts the
// cursor at start. A selection over lines joins the end line's rest at its start.
BlockEdit cutSelection(TextGrid& grid, int start, int end);

// After every Backspace or Del: pulls the next line's text up when the deletions left
// room for its first word and the paragraph still fits.
void pullUpAfterDeletion(TextGrid& grid);

}  // namespace kl
