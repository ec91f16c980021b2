#pragma once
// The spelling check of the editors: Ctrl+S walks the text word by word, stops at each
// word neither dictionary knows (nor the ignore list), and offers to leave it, edit it,
// add it to the personal dictionary or replace it by a word of its phonetic group; it
// also catches a word typed twice in a row. It changes the text only through keys it
// feeds to the editor, which processes them as if typed.
#include <string>

namespace kl {

struct SystemState;
struct SpellingTarget;

// Ctrl+S, or entry 13 of the entry screen's function menu: "Spell-Checker On" on row 2
// and a check from the text's first character. Nothing happens without a main dictionary.
void requestSpellingCheck(SystemState& state);

// One step of the running check, which the editor gives it while the request is "SPELL"
// and no fed keys are waiting: it scans on from where it stood, and returns when it has
// fed keys (it goes on once they are used up) or has ended (the request is then "").
void checkSpelling(SystemState& state, SpellingTarget& target);

// Ends the check: row 2 from column 65 blanked, the request cleared.
void endSpellingCheck(SystemState& state);

// Entry 13 of the entry screen's function menu: the message file's text, or
// "Ctrl + S - Spellcheck(Disabled)" when there is no main dictionary.
std::string spellingMenuEntry(const SystemState& state, const std::string& messageText);

}  // namespace kl
