/*
 * Runs a spelling check as a series of short steps inside the editor's key loop.
 * requestSpellingCheck only sets the request; the editor then calls checkSpelling, which builds a
 * SpellingRun that scans words until it has fed keys or the check has ended. What must outlast a
 * step (position, previous word, dictionary index) lives in state.editor.spelling, so the run
 * object itself can be thrown away. checkWord decides about one word, and its Next value tells
 * step whether to scan on, return while fed keys change the text, or end the check.
 */
#include "main/text/spelling_check.h"

#include <algorithm>

#include "main/console/message_file.h"
#include "main/console/system_state.h"
#include "main/text/choice_list.h"
#include "main/text/key_waiting.h"
#include "main/text/main_dictionary.h"
#include "main/text/personal_dictionary.h"
#include "main/text/phonetic_key.h"
#include "main/text/suggestions.h"
#include "main/text/timed_notice.h"
#include "main/text/word_characters.h"
#include "platform/bytes.h"
#include "platform/keys.h"

namespace kl {

namespace {

// After one of these (or a digit) a word does not count as the repeat of the one before.
bool endsAPhrase(char c) {
  return std::string_view(".?!-+=<>,(){}[]").find(c) != std::string_view::npos || (c >= '0' && c <= '9');
}

// Scan goes on within the same step; WaitForFeed leaves the request set, so the editor calls again
// after using up the keys; End clears the request.
enum class Next { Scan, WaitForFeed, End };

class SpellingRun {
 public:
  SpellingRun(SystemState& state, SpellingTarget& target)
      : state_(state), target_(target), progress_(state.editor.spelling) {}

  void step() {
    // A dictionary that went away since start-up turns the checker off, as if it had
    // been missing then.
    if (!state_.files.exists(kMainDictionaryName)) {
      // The flag outlasts this check: later requests return at once and the menu entry reads as
      // disabled.
      state_.dictionaryMissing = true;
      return endSpellingCheck(state_);
    }
    // The index is read once per check and kept in the progress; endSpellingCheck resets started,
    // so the next check reads it afresh.
    if (!progress_.started) {
      progress_.index = readMessageBlock(state_.files, state_.messageFileName, kDictionaryIndexBlock);
      progress_.started = true;
    }
    auto dictionary = state_.files.open(kMainDictionaryName, OpenMode::Read);
    const std::string& text = target_.text;
    const int n = static_cast<int>(text.size());
    bool inWord = false;
    int start = 0;
    // The extra turn at p == n reads no character; it closes a word that reaches the last cell.
    for (int p = std::clamp(progress_.position, 0, n); p <= n; ++p) {
      if (p < n) {
        // Looks at the character before p, so in "the, the" the comma clears previousWord before
        // the second word is checked.
        if (endsAPhrase(text[p == 0 ? 0 : p - 1])) progress_.previousWord.clear();
        if (state_.console.readKey() == key::Esc) return endSpellingCheck(state_);
      }
      const bool wordCharacter = p < n && isWordCharacter(text[p], p + 1 < n ? text[p + 1] : ' ');
      if (!inWord && wordCharacter) {
        inWord = true;
        start = p;
      } else if (inWord && !wordCharacter) {
        inWord = false;
        Next next = checkWord(*dictionary, start, p - start);
        if (next == Next::WaitForFeed) return;
        if (next == Next::End) return endSpellingCheck(state_);
      }
    }
    dictionary.reset();
    showTimedNotice(state_, {13, 25, 18, 55, 14, 30, 16, 50, 15, 36, "Looks OK", 1000}, state_.colours.firstWindow);
    endSpellingCheck(state_);
  }

 private:
  void paint(int from, int length, int colour) {
    // Row and column are worked out cell by cell, so a word may run over a line's end: with width
    // 10, position 23 is row top + 2, column left + 3.
    for (int q = from; q < from + length; ++q)
      state_.console.writeAt(target_.top + q / target_.width, target_.left + q % target_.width,
                             std::string(1, target_.text[static_cast<size_t>(q)]), colour);
  }

  // Deletes count characters from position from and types what replaces them (in insert
  // mode; the editor's mode comes back once the keys are used up).
  void feedReplacement(int from, int count, const std::string& typed) {
    EditorState& ed = state_.editor;
    target_.cursor = from;
    for (int k = 0; k < count; ++k) ed.feed.push_back(key::Del);
    if (!typed.empty()) {
      // A mode already saved is kept; saving again would store the 'I' set below and lose the
      // user's mode.
      if (!ed.modeAfterFeed) ed.modeAfterFeed = ed.editMode;
      ed.editMode = 'I';
    }
    for (char c : typed) ed.feed.push_back(std::string(1, c));
  }

  bool removeDoubleWord() {
    Console& con = state_.console;
    const ColourRoles& c = state_.colours;
    con.setCursor(false);
    std::string status = con.saveRectangle(25, 1, 25, 80);
    con.writeAt(25, 1, "* ", c.statusAlert);
    con.beep();
    con.writeAt(25, 3, std::string(78, ' '), c.statusLine);
    con.writeAt(25, 3, "Remove Double Word ? (y/n)   ", c.statusHighlight);
    std::string key = waitForKey(state_, KeyWait{});
    con.restoreRectangle(25, 1, status);
    // Any other answer, Esc included, keeps the word.
    return key == "y" || key == "Y";
  }

  // The main dictionary is searched only when both word lists lack the word. A false result
  // therefore means that group has been filled, and checkWord takes its suggestions from it.
  bool known(File& dictionary, const std::string& word, DictionaryGroup& group) {
    if (personalDictionaryHolds(state_.files, word) || ignoreListHolds(state_.ignoreList, word)) return true;
    group = findDictionaryGroup(dictionary, progress_.index, phoneticKey(word));
    return group.holds(word);
  }

  // The list of what to do with a word the dictionaries lack: the item chosen, or the
  // item after the last when the user left with Esc.
  int offer(const std::vector<std::string>& items, int preselected, int wordColumn) {
    Console& con = state_.console;
    std::string area = con.saveRectangle(3, 1, 24, 80), status = con.saveRectangle(25, 1, 25, 80);
    // The box opens on the side away from the word, so that the word stays in view.
    const bool right = wordColumn > 40;
    int choice = choiceList(state_, items,
                            {.mode = ChoiceMode::Choice,
                             .topRow = 4,
                             .column = right ? 5 : 75,
                             .align = right ? BoxAlign::Left : BoxAlign::Right,
                             .colour = state_.colours.firstWindow,
                             .explode = true,
                             .preselection = preselected})
                     .choice;
    con.restoreRectangle(25, 1, status);
    con.restoreRectangle(3, 1, area);
    return choice;
  }

  Next checkWord(File& dictionary, int start, int length) {
    const std::string typed = target_.text.substr(static_cast<size_t>(start), static_cast<size_t>(length));
    const std::string word = lowerCaseWord(typed);
    paint(start, length, state_.colours.alternateFieldColour);
    if (!progress_.previousWord.empty() && word == progress_.previousWord) {
      bool remove = removeDoubleWord();
      paint(start, length, target_.colour);
      if (remove) {
        // The word goes with the character before it; the scan goes on from there.
        const int from = std::max(start - 1, 0);
        // In "the the cat" the second word starts at 4: from is 3 and four characters go, leaving
        // "the cat" with the scan resuming at the blank in position 3.
        feedReplacement(from, start - from + length, "");
        progress_.position = from;
        return Next::WaitForFeed;
      }
    }
    // Stays set through a replacement: the rescan compares the new word with the old spelling, not
    // with itself.
    progress_.previousWord = word;
    DictionaryGroup group;
    if (known(dictionary, word, group)) {
      paint(start, length, target_.colour);
      return Next::Scan;
    }
    state_.console.beep();
    const std::vector<std::string>& suggestions = group.words;
    const int choice =
        offer(suggestionItems(suggestions), preselectedItem(word, suggestions), target_.left + start % target_.width);
    paint(start, length, target_.colour);
    switch (choice) {
      case 1: leaveWord(state_.ignoreList, word); return Next::Scan;
      case 2: target_.cursor = start; return Next::End;
      case 3: addToPersonalDictionary(state_, word); return Next::Scan;
      default: break;
    }
    const size_t suggestion = static_cast<size_t>(choice - 4);
    // With two suggestions the items end at 5 and Esc gives 6, so the index is 2 and out of range.
    // A choice below 4 must be caught separately, because its negative difference wraps in the
    // cast.
    if (choice < 4 || suggestion >= suggestions.size()) return Next::End;  // Esc
    feedReplacement(start, length, replacementFor(typed, suggestions[suggestion]));
    // Resuming just before the word means the replacement is itself checked once it has been
    // typed.
    progress_.position = std::max(start - 1, 0);
    return Next::WaitForFeed;
  }

  SystemState& state_;
  SpellingTarget& target_;
  SpellingProgress& progress_;
};

}  // namespace

void requestSpellingCheck(SystemState& state) {
  if (state.dictionaryMissing) return;
  state.console.writeAt(2, 65, "Spell-Checker On", state.colours.statusAlert);
  state.editor.request = "SPELL";
  state.editor.spelling = SpellingProgress{};
}

void checkSpelling(SystemState& state, SpellingTarget& target) { SpellingRun(state, target).step(); }

// The 16 blanks cover "Spell-Checker On" exactly. A running SpellingRun refers to the progress
// reset here, so it has to return after this call and not use its position or index again.
void endSpellingCheck(SystemState& state) {
  state.console.writeAt(2, 65, std::string(16, ' '), state.colours.statusLine);
  state.editor.request.clear();
  state.editor.spelling = SpellingProgress{};
}

std::string spellingMenuEntry(const SystemState& state, const std::string& messageText) {
  return state.dictionaryMissing ? "Ctrl + S - Spellcheck(Disabled)" : messageText;
}

}  // namespace kl
