// The spelling check in the line and block editors, over a small dictionary made by the
// dictionary build.
#include "main/text/spelling_check.h"

#include <gtest/gtest.h>

#include "main/text/text_editors.h"
#include "platform/bytes.h"
#include "tests/support/headless_system.h"
#include "tools/kldesign/dictionary_builder.h"

namespace kl {
namespace {

constexpr int kRow = 5, kColumn = 10, kWidth = 30;

// One word a line, in UTF-8; café is checked below as the code page 437 byte 0x82. Tests rely on
// what is absent too: quayside, kelvane, recieve and dogg must stay out, while the lone s must
// stay in, because a possessive leaves it as a word of its own.
constexpr const char* kWords =
    "the\ncat\nsat\non\nmat\nit\ni\nis\ns\nreceive\nreceives\nseparate\nsport\ndefiantly\ndefinitely\n"
    "dog\ndug\nend\ndon't\nharbour\nquay\ncafé\n";

class SpellingCheck : public ::testing::Test {
 protected:
  // The build yields two parts that belong together: the dictionary goes to KL.D01 and its index
  // into the message file KL.MSG, here added to 2000 empty lines. The ignore list holds its words
  // in lower case between colons.
  SpellingCheck() {
    design::DictionaryBuild build = design::buildDictionary(kWords);
    sys.dir.write("KL.D01", build.dictionary);
    std::string messages;
    for (int i = 0; i < 2000; ++i) messages += "\r\n";
    sys.dir.write("KL.MSG", design::withDictionaryIndex(messages, build.index));
    sys.state.ignoreList = ":kelvane:";
  }

  // The line editor over a 30-character field at row 5, column 10 (or another column).
  std::string line(const std::string& text, const std::string& keys, int column = kColumn) {
    // The keys are queued before the editor starts, so the script must also contain the Enter that
    // leaves the field. trimRight takes off the padding to 30 characters.
    sys.terminal.type(keys);
    bool clear = false;
    return trimRight(
        editLine(sys.state, kRow, column, sys.state.colours.fieldColour, padText(text, kWidth), clear, "").text);
  }
  // The same, for a script that ends while the check waits (the screen then shows why).
  void lineUntilTheScriptEnds(const std::string& text, const std::string& keys, int column = kColumn) {
    // The exception leaves the editor in the middle of the check, so the screen and the pending
    // request stay as they were for the caller to inspect. A test that goes on afterwards calls
    // endSpellingCheck first.
    sys.terminal.setPatience(100);
    EXPECT_THROW(line(text, keys, column), ScriptExhausted);
  }
  // One step of a check started over the text, without an editor.
  std::string checkAlone(std::string text) {
    // The request has to be set before checkSpelling runs. The text is the helper's own copy and
    // is returned so that a test can see whether the check altered it.
    requestSpellingCheck(sys.state);
    int cursor = 0;
    SpellingTarget target{text, cursor, kRow, kColumn, static_cast<int>(text.size()), sys.state.colours.fieldColour};
    checkSpelling(sys.state, target);
    return text;
  }
  // What the terminal showed while the program last waited.
  std::string shown(int row, int from, int to) const {
    // The image last presented can differ from the current screen that sys.text reads: a message
    // already taken down again is still found here.
    const ScreenImage& image = sys.terminal.presented();
    std::string s;
    // Rows and columns count from 1 and the characters lie row after row: with 80 columns, row 15,
    // column 36 is index 14 * 80 + 35 = 1155.
    for (int c = from; c <= to; ++c)
      s += static_cast<char>(image.chars[static_cast<size_t>((row - 1) * kColumns + c - 1)]);
    return s;
  }
  int attribute(int row, int column) { return sys.console().readAttributeAt(row, column); }

  testing::HeadlessSystem sys;
};

TEST_F(SpellingCheck, KnownWordsLookOK) {
  // All three sources of known words are needed: quayside is in the personal dictionary, kelvane
  // on the ignore list, the rest in the main dictionary. The capitals of The and Kelvane must not
  // matter.
  sys.dir.write("KL.D02", ":quayside:");
  sys.console().writeAt(15, 36, "underneath", 7);
  EXPECT_EQ(checkAlone("The cat sat on the quayside, Kelvane's mat."), "The cat sat on the quayside, Kelvane's mat.");
  EXPECT_EQ(shown(15, 36, 43), "Looks OK");
  EXPECT_EQ(sys.text(15, 36, 45), "underneath") << "put back after the wait";
  EXPECT_TRUE(sys.terminal.beeps().empty());
  EXPECT_EQ(sys.state.editor.request, "");
  EXPECT_EQ(sys.text(2, 65, 80), std::string(16, ' '));
}

TEST_F(SpellingCheck, AnUnknownWordGetsItsGroupWithTheBestPreselected) {
  lineUntilTheScriptEnds("it is recieve", "{Ctrl+S}");
  EXPECT_EQ(sys.terminal.beeps().size(), 1u);
  EXPECT_EQ(sys.text(2, 65, 80), "Spell-Checker On");
  // The word (at column 16, left of column 40) is highlighted; the list stands on the right.
  EXPECT_EQ(attribute(kRow, kColumn + 6), sys.state.colours.alternateFieldColour);
  EXPECT_EQ(attribute(kRow, kColumn + 5), sys.state.colours.fieldColour);
  EXPECT_EQ(sys.text(5, 48, 74), "1   Leave it...............");
  EXPECT_EQ(sys.text(6, 48, 74), "2   Edit it................");
  EXPECT_EQ(sys.text(7, 48, 74), "3   Add to Dictionary......");
  EXPECT_EQ(sys.text(8, 48, 74), "4   receive                ");
  EXPECT_EQ(sys.text(9, 48, 74), "5   receives               ");
  // Both suggestions contain all seven letters of recieve and score 7, so the first of them, item
  // 4 on row 8, carries the bar.
  EXPECT_EQ(attribute(8, 48), sys.state.colours.highlightBar);

  // A word beyond column 40 has the list on the left.
  endSpellingCheck(sys.state);
  lineUntilTheScriptEnds("the cat sat, recieve", "{Ctrl+S}", 30);
  EXPECT_EQ(sys.text(8, 6, 32), "4   receive                ");
}

struct Replacing {
  const char* name;
  const char* text;
  const char* keys;  // in the list
  const char* result;
};

void PrintTo(const Replacing& c, std::ostream* os) { *os << c.name; }

class SpellingReplacement : public SpellingCheck, public ::testing::WithParamInterface<Replacing> {};

TEST_P(SpellingReplacement, TypesTheChosenWord) {
  const Replacing& c = GetParam();
  for (char mode : {'I', 'E'}) {
    sys.state.editor.editMode = mode;
    // The first wait lets the check reach the word and open its list, the second lets it finish;
    // only then does the last Enter reach the editor and leave the field.
    EXPECT_EQ(line(c.text, std::string("{Ctrl+S}{wait 200}") + c.keys + "{wait 200}{Enter}"), c.result) << mode;
    EXPECT_EQ(sys.state.editor.editMode, mode) << "the mode comes back";
    EXPECT_EQ(sys.state.editor.request, "") << "the check ran to its end";
  }
}

// For definately the bar stands on defiantly, which scores 10 against 9 for definitely, so 5 has
// to be pressed to get the second suggestion. For dogg it stands on dog with 4 against 3 for dug,
// and Down moves it on to dug.
INSTANTIATE_TEST_SUITE_P(Words, SpellingReplacement,
                         ::testing::Values(Replacing{"preselected", "i recieve it", "{Enter}", "i receive it"},
                                           Replacing{"capitalised", "Recieve it", "{Enter}", "Receive it"},
                                           Replacing{"in_capitals", "I RECIEVE IT", "{Enter}", "I RECEIVE IT"},
                                           Replacing{"second_suggestion", "definately", "5{Enter}", "definitely"},
                                           Replacing{"two_in_a_row", "seperate dogg", "{Enter}{wait 200}4{Enter}",
                                                     "separate dog"},
                                           Replacing{"a_longer_word_at_the_end", "dogg", "{Down}{Enter}", "dug"}));

TEST_F(SpellingCheck, ABlockIsCheckedAcrossItsLines) {
  sys.terminal.type("{Ctrl+S}{wait 200}{Enter}{wait 200}{Down}{Down}{Enter}");
  // A block is one string with its lines end to end, so recieve starts at offset 10, on the second
  // line. The three blanks after it must survive the replacement, or the third line would shift.
  std::string text = padText("the cat", 10) + padText("recieve", 10) + padText("", 10);
  EXPECT_EQ(editBlock(sys.state, kRow, kColumn, 10, 3, sys.state.colours.fieldColour, text).text,
            padText("the cat", 10) + padText("receive", 10) + padText("", 10));
}

struct DoubleWord {
  const char* name;
  const char* text;
  const char* answer;
  const char* result;
};

void PrintTo(const DoubleWord& c, std::ostream* os) { *os << c.name; }

class SpellingDoubleWord : public SpellingCheck, public ::testing::WithParamInterface<DoubleWord> {};

TEST_P(SpellingDoubleWord, IsQuestioned) {
  const DoubleWord& c = GetParam();
  EXPECT_EQ(line(c.text, std::string("{Ctrl+S}{wait 200}") + c.answer + "{wait 200}{Enter}"), c.result);
  EXPECT_TRUE(sys.terminal.scriptDone());
}

// One word of a pair stays, in the first word's spelling: "the THE cat" becomes "the cat". In
// three_times the first y leaves "the the cat", which is a pair again and takes a second y.
INSTANTIATE_TEST_SUITE_P(Texts, SpellingDoubleWord,
                         ::testing::Values(DoubleWord{"removed", "the the cat", "y", "the cat"},
                                           DoubleWord{"in_other_capitals", "the THE cat", "Y", "the cat"},
                                           DoubleWord{"kept", "the the cat", "n", "the the cat"},
                                           DoubleWord{"three_times", "the the the cat", "y{wait 200}y", "the cat"}));

TEST_F(SpellingCheck, ADoubleWordPromptsOnRow25) {
  sys.console().writeAt(25, 1, "help line", 7);
  lineUntilTheScriptEnds("the the cat", "{Ctrl+S}");
  EXPECT_EQ(sys.text(25, 1, 31), "* Remove Double Word ? (y/n)   ");
  EXPECT_EQ(attribute(25, 1), sys.state.colours.statusAlert);
  EXPECT_EQ(attribute(25, 3), sys.state.colours.statusHighlight);
  EXPECT_EQ(attribute(kRow, kColumn + 4), sys.state.colours.alternateFieldColour);
  EXPECT_EQ(sys.terminal.beeps().size(), 1u);
}

TEST_F(SpellingCheck, NoDoubleWordAcrossAFullStopOrADigit) {
  // A full stop or a digit between two equal words keeps them from being a pair, even though the
  // digit is no part of a word itself.
  EXPECT_EQ(checkAlone("end. end"), "end. end");
  EXPECT_EQ(checkAlone("the 2 the"), "the 2 the");
  EXPECT_EQ(shown(15, 36, 43), "Looks OK");
  EXPECT_TRUE(sys.terminal.beeps().empty());
}

TEST_F(SpellingCheck, ContractionsAreOneWordAndPossessivesStopAtTheApostrophe) {
  // An apostrophe before t belongs to the word, one before s ends it: harbour's is looked up as
  // harbour and s.
  EXPECT_EQ(checkAlone("don't harbour's caf\x82"), "don't harbour's caf\x82");
  EXPECT_TRUE(sys.terminal.beeps().empty()) << "don't, harbour, s and café are all known";
  lineUntilTheScriptEnds("dont", "{Ctrl+S}");
  EXPECT_EQ(sys.text(8, 48, 74), "4   don't                  ") << "dont is questioned whole";
}

TEST_F(SpellingCheck, LeaveItHoldsForTheRun) {
  // Item 1 puts the word on the ignore list, which is kept in sys.state and so outlasts the editor
  // call; the second call then passes it without a beep.
  EXPECT_EQ(line("quayside", "{Ctrl+S}{wait 200}1{Enter}{wait 200}{Enter}"), "quayside");
  EXPECT_EQ(sys.state.ignoreList, ":kelvane:quayside:");
  EXPECT_EQ(sys.terminal.beeps().size(), 1u);
  EXPECT_EQ(line("the quayside", "{Ctrl+S}{wait 200}{Enter}"), "the quayside");
  EXPECT_EQ(sys.terminal.beeps().size(), 1u) << "not questioned again";
  EXPECT_FALSE(sys.dir.exists("KL.D02"));
}

TEST_F(SpellingCheck, AddedWordsAreAcceptedNextTime) {
  EXPECT_EQ(line("Quayside", "{Ctrl+S}{wait 200}3{Enter}{wait 200}{Enter}"), "Quayside");
  EXPECT_EQ(sys.dir.read("KL.D02"), ":quayside:");
  // Emptied so that only the personal dictionary can account for the word being accepted.
  sys.state.ignoreList = ":";  // a new run
  EXPECT_EQ(line("quayside", "{Ctrl+S}{wait 200}{Enter}"), "quayside");
  EXPECT_EQ(sys.terminal.beeps().size(), 1u);
}

TEST_F(SpellingCheck, AFullPersonalDictionaryRefusesAndTheCheckGoesOn) {
  // With the colons this makes 32003 characters. The file must come out unchanged, so nothing of
  // the refused word may be written.
  const std::string full = ":" + std::string(32001, 'x') + ":";
  sys.dir.write("KL.D02", full);
  // The refusal shows for 3 seconds; the check then goes on to the next word.
  EXPECT_EQ(line("quayside recieve", "{Ctrl+S}{wait 200}3{Enter}{wait 200}{Enter}{wait 200}{Enter}"),
            "quayside receive");
  EXPECT_EQ(sys.dir.read("KL.D02"), full);
  EXPECT_EQ(sys.terminal.beeps().size(), 2u);
}

TEST_F(SpellingCheck, EditItLeavesTheCursorOnTheWord) {
  // The X lands before the r: the cursor stood on the word's first letter, and the editor took the
  // key as ordinary typing.
  EXPECT_EQ(line("it recieve", "{Ctrl+S}{wait 200}2{Enter}X{Enter}"), "it Xrecieve");
  EXPECT_EQ(sys.state.editor.request, "");
  EXPECT_EQ(sys.text(2, 65, 80), std::string(16, ' '));
}

TEST_F(SpellingCheck, EscEndsTheCheck) {
  EXPECT_EQ(line("it recieve", "{Ctrl+S}{wait 200}{Esc}{wait 200}X{Enter}"), "Xit recieve") << "Esc in the list";
  EXPECT_EQ(sys.state.editor.request, "");
  EXPECT_EQ(sys.text(2, 65, 80), std::string(16, ' '));
  const size_t beeps = sys.terminal.beeps().size();
  // No wait follows Ctrl+S here, so Esc arrives before the check has reached recieve.
  EXPECT_EQ(line("it recieve", "{Ctrl+S}{Esc}{wait 200}X{Enter}"), "Xit recieve") << "Esc while it scans";
  EXPECT_EQ(sys.terminal.beeps().size(), beeps) << "no word was questioned";
}

TEST_F(SpellingCheck, AConcealedTextIsNeverChecked) {
  sys.terminal.type("{Ctrl+S}X{Enter}");
  bool clear = false;
  // The blank at the end gives the X room. Ctrl+S must start nothing, as a list of suggestions
  // would give the hidden text away.
  EXPECT_EQ(editLine(sys.state, kRow, kColumn, sys.state.colours.fieldColour, "recieve ", clear, "C").text, "Xrecieve");
  EXPECT_TRUE(sys.terminal.beeps().empty());
  EXPECT_EQ(sys.text(kRow, kColumn, kColumn + 7), "********");
}

TEST_F(SpellingCheck, WithoutTheMainDictionaryCtrlSDoesNothing) {
  sys.state.dictionaryMissing = true;
  EXPECT_EQ(line("recieve", "{Ctrl+S}X{Enter}"), "Xrecieve");
  EXPECT_EQ(sys.text(2, 65, 80), std::string(16, ' '));
  EXPECT_EQ(spellingMenuEntry(sys.state, "Ctrl + S - Spellcheck         "), "Ctrl + S - Spellcheck(Disabled)");
  sys.state.dictionaryMissing = false;
  EXPECT_EQ(spellingMenuEntry(sys.state, "Ctrl + S - Spellcheck         "), "Ctrl + S - Spellcheck         ");

  // A dictionary gone since start-up turns the checker off as if it had been missing.
  sys.dir.write("KL.D01", "");
  std::remove(sys.dir.file("KL.D01").c_str());
  // The flag is false again at this point, so the loss is noticed only when Ctrl+S asks for a
  // check, which then sets the flag and leaves the text to the editor.
  EXPECT_EQ(line("recieve", "{Ctrl+S}X{Enter}"), "Xrecieve");
  EXPECT_TRUE(sys.state.dictionaryMissing);
  EXPECT_TRUE(sys.terminal.beeps().empty());
}

}  // namespace
}  // namespace kl
