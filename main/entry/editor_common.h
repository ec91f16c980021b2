#pragma once
// What every field editor shares: the colours a field is edited in, the wait for a key
// with the clock and the screen saver, and the marks a key leaves for the entry screen.
#include <string>

namespace kl {

struct SystemState;

// The field while it is edited, and the one position under the cursor.
struct EditColours {
  int field = 0;
  int cursor = 0;
};
// In a colour configuration 5 on 7 and 11 on 13; otherwise the field's own colour.
EditColours editColours(const SystemState& state, int fieldColour);

// The next key of an editor; the marks of the entry screen follow it (F3 forgets the
// search, F2 ends the spelling request, any key but F6 ends a first F6).
std::string nextEditorKey(SystemState& state);

// A key no field editor handles: a control character, a byte above 126 or an extended
// key other than the editor's own cursor keys.
bool isPrintable(const std::string& key);

}  // namespace kl
