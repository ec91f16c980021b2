#pragma once
// What the text editors keep for the whole run, and the marks of the entry screen that
// they set while a field is edited.
#include <deque>
#include <string>
#include <vector>

namespace kl {

struct SystemState;

// The text a spelling check works on and where it stands on the screen: position p
// (0-based) is the cell (top + p / width, left + p % width).
struct SpellingTarget {
  std::string& text;
  int& cursor;
  int top, left, width;
  int colour;
};

// Where a running spelling check stands between the steps the editor gives it: the check
// hands keys to the editor (to delete and type words) and goes on once they are used up.
struct SpellingProgress {
  bool started = false;            // the dictionary index has been read
  int position = 0;                // the next position to examine
  std::string previousWord;        // lower case, for the double-word test; "" forgotten
  std::vector<std::string> index;  // the main dictionary's index lines
};

struct EditorState {
  char editMode = 'I';  // 'I' insert, 'E' overwrite
  std::string clipboard;
  std::string request;  // "", "SPELL" (a check runs), "ALT" or "ESC" (re-entry after F1)
  // Where the cursor stood when F1 left an editor; row 0 when nothing is remembered.
  int rememberedRow = 0;
  int rememberedColumn = 0;

  bool shiftHeld = false;  // a Shift key is held as far as the terminal lets us know
  bool selecting = false;  // a selection is marked
  int anchor = 0;          // where the selection started

  // Keys the editor processes as if typed (a paste, a Cut, the spelling check).
  std::deque<std::string> feed;
  char modeAfterFeed = 0;  // edit mode to restore once the feed is used up; 0 none

  SpellingProgress spelling;
};

// Marks of the data entry screen that the editors set or clear.
struct EntryMarks {
  bool fieldChanged = false;  // a character was typed into the current field
  bool firstF6 = false;       // the last key of the screen was a first F6
  int searchPosition = 0;     // record where the last search stopped; 0 forgotten
};

}  // namespace kl
