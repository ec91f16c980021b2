// The block editor over grids drawn as text: "_" stands for a blank.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "main/text/text_editors.h"
#include "main/text/text_grid.h"
#include "tests/support/headless_system.h"

namespace kl {
namespace {

constexpr int kTop = 5, kLeft = 10;

// Joins the lines with nothing between them, the flat form the editor takes: the cell at (line,
// column) has the index line * width + column, so (1, 4) in a grid of width 10 is character 14.
// This holds only if the lines of a grid are equally long. A real underscore can't be tested, as
// it becomes a blank here.
std::string gridText(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line;
  for (char& c : text)
    if (c == '_') c = ' ';
  return text;
}

// The way back from gridText. Nothing is padded or dropped: a text that is not a multiple of width
// long gives a short last line, and the comparison with the expected grid fails. The width must be
// above zero, or the loop would not advance.
std::vector<std::string> gridLines(std::string text, size_t width) {
  for (char& c : text)
    if (c == ' ') c = '_';
  std::vector<std::string> lines;
  for (size_t i = 0; i < text.size(); i += width) lines.push_back(text.substr(i, width));
  return lines;
}

// One row of the tables below. The cases fill the fields by position, so a new field belongs at
// the end with a default value, and a case that sets editMode or beeps must spell out the fields
// before it.
struct BlockCase {
  std::string name;
  std::vector<std::string> before;
  // Counted from 0 within the grid, unlike screen positions.
  int line, column;  // where the cursor starts
  std::string keys;
  std::vector<std::string> after;
  std::string lastKey = key::Esc;
  // In the cases run with 'E' a typed "#" replaces the character under the cursor, so it marks
  // where the cursor stood without shifting the text: "abc" becomes "#bc". With 'I' typed text is
  // inserted.
  char editMode = 'I';
  // The exact number of beeps. A case that doesn't set it also checks that the editor stayed
  // silent.
  size_t beeps = 0;
};
// GoogleTest finds this through the type's namespace and prints the name instead of the raw bytes
// of the struct, so it must stay in the same namespace as BlockCase.
void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }

// Base of the block tests: startAt places the cursor, edit runs one whole edit and screenGrid
// reads what is left on the screen. GoogleTest builds a new fixture for each test, so clipboard,
// beeps and edit mode start fresh there, but they carry over between several edits inside one
// test.
class BlockEditorTest : public ::testing::Test {
 protected:
  testing::HeadlessSystem sys;
  std::string lastKey;  // the key that ended the last edit

  // Puts the cursor at (line, column) the way the editor's callers do after F1.
  void startAt(int line, int column) {
    sys.state.editor.request = "ESC";
    sys.state.editor.rememberedRow = kTop + line;
    sys.state.editor.rememberedColumn = kLeft + column;
  }
  std::vector<std::string> edit(const std::vector<std::string>& before, const std::string& keys) {
    // The keys are queued first because editBlock returns only when a key ends the edit. The
    // script must therefore hold such a key, or reach the end of the block; otherwise the wait for
    // more keys ends in ScriptExhausted.
    sys.terminal.type(keys);
    // The first line gives the width for all, so before must hold at least one line.
    int width = static_cast<int>(before[0].size()), lines = static_cast<int>(before.size());
    EditResult edited =
        editBlock(sys.state, kTop, kLeft, width, lines, sys.state.colours.fieldColour, gridText(before));
    // Kept in the fixture because the return value carries only the text. If editBlock throws,
    // this still holds the key of the edit before.
    lastKey = edited.lastKey;
    return gridLines(edited.text, before[0].size());
  }
  // Reads the block back from the console, not from the editor's result, so that the two can be
  // compared. The right column is inclusive: width 10 reads columns 10 to 19.
  std::vector<std::string> screenGrid(int width, int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) text += sys.text(kTop + i, kLeft, kLeft + width - 1);
    return gridLines(text, width);
  }
};

// Joins the fixture with the parameter interface, so that the tables below all run through the one
// test body.
class BlockEditor : public BlockEditorTest, public ::testing::WithParamInterface<BlockCase> {};

// The mode and the cursor are set before the edit, since the editor runs to its end inside edit.
// The five checks cover different failures: wrong text, a wrong leaving key, keys left unread
// because the editor left too early, a screen that was not redrawn to match the text, and a beep
// too many or too few.
TEST_P(BlockEditor, Keys) {
  const BlockCase& c = GetParam();
  sys.state.editor.editMode = c.editMode;
  startAt(c.line, c.column);
  EXPECT_EQ(edit(c.before, c.keys), c.after);
  // Both sides go through keyName so that they are compared, and printed on failure, in the same
  // form.
  EXPECT_EQ(keyName({lastKey, 0}), keyName({c.lastKey, 0}));
  EXPECT_TRUE(sys.terminal.scriptDone());
  EXPECT_EQ(screenGrid(static_cast<int>(c.before[0].size()), static_cast<int>(c.before.size())), c.after);
  EXPECT_EQ(sys.terminal.beeps().size(), c.beeps);
}

INSTANTIATE_TEST_SUITE_P(WordWrap, BlockEditor,
                         ::testing::Values(BlockCase{"AWordCrossingTheLastColumnMovesWhole",
                                                     {"hello_____", "__________", "__________"},
                                                     0,
                                                     6,
                                                     "world{Esc}",
                                                     {"hello_____", "world_____", "__________"}},
                                           BlockCase{"AWordFillingTheLineStays",
                                                     {"abcdefghi_", "__________"},
                                                     0,
                                                     9,
                                                     "j{Esc}",
                                                     {"abcdefghij", "__________"}},
                                           BlockCase{"AWrapThatWouldPushTextOutOfTheBlockWaits",
                                                     {"abc_defghi", "jklmnopqrs"},
                                                     0,
                                                     0,
                                                     "{Esc}",
                                                     {"abc_defghi", "jklmnopqrs"}},
                                           BlockCase{"TypingPastTheLastCellLeavesWithEnter",
                                                     {"__________", "hello_____"},
                                                     1,
                                                     6,
                                                     "worl",
                                                     {"__________", "hello_worl"},
                                                     key::Enter}));

// The "#" shows where Enter leaves the cursor. An inserted line pushes the lines below down and
// the block's last one is lost: "ghi" in column one and after the text. In the last case the six
// cells from column 4, "def___", go in front of "ghi" on the next line; 6 + 3 cells fit in 10, so
// no further line is needed, and "#" then replaces the "d".
INSTANTIATE_TEST_SUITE_P(Enter, BlockEditor,
                         ::testing::Values(BlockCase{"OnTheLastLineLeaves",
                                                     {"abc_______", "def_______"},
                                                     1,
                                                     1,
                                                     "{Enter}",
                                                     {"abc_______", "def_______"},
                                                     key::Enter},
                                           BlockCase{"InColumnOneInsertsALineAndLosesTheLast",
                                                     {"abc_______", "def_______", "ghi_______"},
                                                     0,
                                                     0,
                                                     "{Enter}#{Esc}",
                                                     {"__________", "#bc_______", "def_______"},
                                                     key::Esc,
                                                     'E'},
                                           BlockCase{"OnABlankLine",
                                                     {"abc_______", "__________", "def_______", "__________"},
                                                     1,
                                                     4,
                                                     "{Enter}#{Esc}",
                                                     {"abc_______", "__________", "#_________", "def_______"},
                                                     key::Esc,
                                                     'E'},
                                           BlockCase{"AfterTheText",
                                                     {"abc_______", "def_______", "ghi_______"},
                                                     0,
                                                     3,
                                                     "{Enter}#{Esc}",
                                                     {"abc_______", "#_________", "def_______"},
                                                     key::Esc,
                                                     'E'},
                                           BlockCase{"InsideTheTextPushesTheRestToTheNextLine",
                                                     {"abc_def___", "ghi_______", "__________"},
                                                     0,
                                                     4,
                                                     "{Enter}#{Esc}",
                                                     {"abc_______", "#ef___ghi_", "__________"},
                                                     key::Esc,
                                                     'E'}));

// Del on a letter closes the line up; Del in the blanks after the text works on the line below.
// "abc" and "defgh_ij" joined make 11 characters, one more than a line has, so "ij" goes down and
// takes "kl_mn" along. Two outcomes leave the grid as it was and must be told apart: a next word
// that fills its line is silently not joined, while a join whose result needs more lines than the
// block has is refused with one beep. The last two cases differ by one Del: four blanks after
// "def" leave "ghi" below, five bring it up.
INSTANTIATE_TEST_SUITE_P(Del, BlockEditor,
                         ::testing::Values(BlockCase{"RemovesABlankLineBelow",
                                                     {"abc_______", "__________", "def_______"},
                                                     0,
                                                     3,
                                                     "{Del}{Esc}",
                                                     {"abc_______", "def_______", "__________"}},
                                           BlockCase{"RemovesABlankLineInColumnOne",
                                                     {"abc_______", "__________", "def_______"},
                                                     1,
                                                     0,
                                                     "{Del}{Esc}",
                                                     {"abc_______", "def_______", "__________"}},
                                           BlockCase{"JoinsTheNextLineAtTheCursor",
                                                     {"abc_______", "de_fg_____", "__________"},
                                                     0,
                                                     3,
                                                     "{Del}{Esc}",
                                                     {"abcde_fg__", "__________", "__________"}},
                                           BlockCase{"JoiningRewrapsTheParagraph",
                                                     {"abc_______", "defgh_ij__", "kl_mn_____", "__________"},
                                                     0,
                                                     3,
                                                     "{Del}{Esc}",
                                                     {"abcdefgh__", "ij_kl_mn__", "__________", "__________"}},
                                           // Every line end is wrapped after the blanks before it have gone, and
                                           // the block's last line keeps a word in its last cell, as the word
                                           // wrap does.
                                           BlockCase{"AJoinInAFullBlockKeepsEveryWord",
                                                     {"abcdefgh__", "ij_klmnopq", "rs_tuvwxyz"},
                                                     0,
                                                     8,
                                                     "{Del}{Esc}",
                                                     {"abcdefghij", "klmnopq___", "rs_tuvwxyz"}},
                                           BlockCase{"AJoinLeavesNoBlankLineInTheParagraph",
                                                     {"abcdefgh__", "ij________", "klmnopqrs_", "tu________"},
                                                     0,
                                                     8,
                                                     "{Del}{Esc}",
                                                     {"abcdefghij", "klmnopqrs_", "tu________", "__________"}},
                                           // A stored text may be laid out so: "ij" and "klmnopq" each need a
                                           // line of their own, which would push "xyz" out of the block.
                                           BlockCase{"AJoinThatCannotFitIsRefusedWithABeep",
                                                     {"abc_______", "ij_klmnopq", "_xyz______"},
                                                     0,
                                                     8,
                                                     "{Del}{Esc}",
                                                     {"abc_______", "ij_klmnopq", "_xyz______"},
                                                     key::Esc,
                                                     'I',
                                                     1},
                                           BlockCase{"AWordFillingTheNextLineIsNotJoined",
                                                     {"abc_______", "defghijklm", "__________"},
                                                     0,
                                                     3,
                                                     "{Del}{Esc}",
                                                     {"abc_______", "defghijklm", "__________"}},
                                           BlockCase{"InsideTheTextUntilTheNextWordFits",
                                                     {"abc_def___", "ghi_______"},
                                                     0,
                                                     1,
                                                     "{Del}{Esc}",
                                                     {"ac_def____", "ghi_______"}},
                                           BlockCase{"InsideTheTextBringsTheNextWordUp",
                                                     {"abc_def___", "ghi_______"},
                                                     0,
                                                     1,
                                                     "{Del}{Del}{Esc}",
                                                     {"a_def_ghi_", "__________"}}));

// For a word of three letters the count that matters is 3 + 2 = 5 blanks at the line end after the
// deletion. Deleting the "f" of "abcdef" leaves exactly five and "xyz" comes up; a line left with
// four or with six keeps its neighbour below. Once a word has moved, the rest of the paragraph
// closes up behind it: "uvw_rs" then takes "tu", 9 cells of 10. In the last case "def" only loses
// its leading blanks and stays on its own line.
INSTANTIATE_TEST_SUITE_P(PullUp, BlockEditor,
                         ::testing::Values(BlockCase{"FiveBlanksBringAThreeLetterWordUp",
                                                     {"abcdef____", "xyz_uvw___", "__________"},
                                                     0,
                                                     5,
                                                     "{Del}{Esc}",
                                                     {"abcde_xyz_", "uvw_______", "__________"}},
                                           BlockCase{"FourBlanksDoNot",
                                                     {"abcdefg___", "xyz_uvw___", "__________"},
                                                     0,
                                                     6,
                                                     "{Del}{Esc}",
                                                     {"abcdef____", "xyz_uvw___", "__________"}},
                                           BlockCase{"SixBlanksDoNot",
                                                     {"abcde_____", "xyz_uvw___", "__________"},
                                                     0,
                                                     4,
                                                     "{Del}{Esc}",
                                                     {"abcd______", "xyz_uvw___", "__________"}},
                                           BlockCase{"Backspace",
                                                     {"abcdef____", "xyz_uvw___", "__________"},
                                                     0,
                                                     6,
                                                     "{Backspace}{Esc}",
                                                     {"abcde_xyz_", "uvw_______", "__________"}},
                                           BlockCase{"BackspaceInOverwrite",
                                                     {"abcdef____", "xyz_uvw___", "__________"},
                                                     0,
                                                     6,
                                                     "{Backspace}{Esc}",
                                                     {"abcde_xyz_", "uvw_______", "__________"},
                                                     key::Esc,
                                                     'E'},
                                           BlockCase{"TheWholeParagraphFollows",
                                                     {"abcdef____", "xyz_uvw_rs", "tu________", "__________"},
                                                     0,
                                                     5,
                                                     "{Del}{Esc}",
                                                     {"abcde_xyz_", "uvw_rs_tu_", "__________", "__________"}},
                                           BlockCase{"LeadingBlanksOfTheNextLineGo",
                                                     {"abc_______", "___def____", "__________"},
                                                     0,
                                                     3,
                                                     "{Del}{Esc}",
                                                     {"abc_______", "def_______", "__________"}}));

// Texts of three, two and one letters, so that the end of each line is in a different column and a
// wrong line shows in the result.
const std::vector<std::string> kThreeLines = {"abc_______", "de________", "f_________"};

INSTANTIATE_TEST_SUITE_P(
    Moving, BlockEditor,
    ::testing::Values(
        BlockCase{"End", kThreeLines, 1, 1, "{End}#{Esc}", {"abc_______", "de#_______", "f_________"}, key::Esc, 'E'},
        BlockCase{"EndTwice",
                  kThreeLines,
                  1,
                  1,
                  "{End}{End}#{Esc}",
                  {"abc_______", "de________", "f#________"},
                  key::Esc,
                  'E'},
        BlockCase{"Home", kThreeLines, 1, 1, "{Home}#{Esc}", {"abc_______", "#e________", "f_________"}, key::Esc, 'E'},
        BlockCase{"HomeTwice",
                  kThreeLines,
                  1,
                  1,
                  "{Home}{Home}#{Esc}",
                  {"#bc_______", "de________", "f_________"},
                  key::Esc,
                  'E'},
        BlockCase{"HomeAtTheStartLeaves", kThreeLines, 1, 1, "{Home}{Home}{Home}", kThreeLines, key::Home},
        BlockCase{"Up", kThreeLines, 1, 1, "{Up}#{Esc}", {"a#c_______", "de________", "f_________"}, key::Esc, 'E'},
        BlockCase{"UpOnTheFirstLineLeaves", kThreeLines, 1, 1, "{Up}{Up}", kThreeLines, key::Up},
        BlockCase{"DownOnTheLastLineLeaves", kThreeLines, 1, 1, "{Down}{Down}", kThreeLines, key::Down},
        BlockCase{"ShiftDownOnTheLastLineStays", kThreeLines, 2, 0, "{Shift+Down}{Esc}", kThreeLines},
        BlockCase{"LeftRunsOntoTheLineAbove",
                  kThreeLines,
                  1,
                  0,
                  "{Left}{Left}#{Esc}",
                  {"abc_____#_", "de________", "f_________"},
                  key::Esc,
                  'E'},
        BlockCase{"RightOnTheLastCellLeaves", {"ab", "cd"}, 1, 0, "{Right}{Right}", {"ab", "cd"}, key::Right}));

TEST_F(BlockEditorTest, OneLineWrapsAKey) {
  const std::vector<std::string> before = {"aaaaaaa_bb", "c_eeeeeeee", "__________", "__________"};
  // Shortens the wait for a key that never comes, so the edit soon ends with the exception.
  sys.terminal.setPatience(100);
  // The script has no Esc on purpose: edit never returns, and the screen keeps the state after a
  // single key for the check that follows.
  EXPECT_THROW(edit(before, "{Right}"), ScriptExhausted);
  EXPECT_EQ(screenGrid(10, 4), (std::vector<std::string>{"aaaaaaa___", "bbc_eeeeee", "ee________", "__________"}));
  // Starts again from the same grid, not from the half-wrapped screen.
  EXPECT_EQ(edit(before, "{Right}{Right}{Esc}"),
            (std::vector<std::string>{"aaaaaaa___", "bbc_______", "eeeeeeee__", "__________"}));
}

// Shift+Down from (0, 1) selects through (1, 1), both ends included: cells 1 to 11, which are
// "bc", seven blanks and "de". The line break leaves no character of its own in the clipboard.
// Down moves past Cut, the first entry offered, before Enter. The second edit relies on the
// clipboard staying in sys.state between edits; of its 11 characters only 10 fit from (1, 0) to
// the end of the block, so the "e" is dropped.
TEST_F(BlockEditorTest, SelectionsRunOverLines) {
  startAt(0, 1);
  edit({"abc_______", "def_______"}, "{Shift+Down}{wait 1000}{Down}{Enter}{Esc}");
  EXPECT_EQ(sys.state.editor.clipboard, "bc       de");
  startAt(1, 0);
  EXPECT_EQ(edit({"abc_______", "__________"}, "{Shift+Ins}{Esc}"),
            (std::vector<std::string>{"abc_______", "bc_______d"}));
}

// Like BlockCase, but select holds only the keys that make the selection; the test adds the ones
// that take Cut and leave. The clipboard text has real blanks, not underscores.
struct CutCase {
  std::string name;
  std::vector<std::string> before;
  int line, column;  // where the selection starts
  std::string select;
  std::vector<std::string> after;
  std::string clipboard;
  size_t beeps = 0;
};
void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

class Cut : public BlockEditorTest, public ::testing::WithParamInterface<CutCase> {};

// Releasing Shift offers Cut first; Enter takes it.
TEST_P(Cut, DeletesTheSelectionAsOneEdit) {
  const CutCase& c = GetParam();
  startAt(c.line, c.column);
  // The wait stands between the last Shift key and Enter; without it Enter would come before the
  // menu is offered.
  EXPECT_EQ(edit(c.before, c.select + "{wait 1000}{Enter}{Esc}"), c.after);
  EXPECT_EQ(sys.state.editor.clipboard, c.clipboard);
  EXPECT_EQ(sys.terminal.beeps().size(), c.beeps);
}

INSTANTIATE_TEST_SUITE_P(Selections, Cut,
                         ::testing::Values(CutCase{"OverALineBreak",
                                                   {"abc_______", "def_ghi___"},
                                                   0,
                                                   1,
                                                   "{Shift+Down}",
                                                   {"af_ghi____", "__________"},
                                                   "bc       de"},
                                           // Deleting one character at a time would pull "ghi" up half way and eat it.
                                           CutCase{"ToTheEndOfALine",
                                                   {"abc_def___", "ghi_jk____"},
                                                   0,
                                                   4,
                                                   "{Shift+Right}{Shift+Right}{Shift+Right}{Shift+Right}{Shift+Right}",
                                                   {"abc_______", "ghi_jk____"},
                                                   "def   "},
                                           CutCase{"OverLinesClosesUpAndKeepsTheLinesBelow",
                                                   {"abc_______", "def_xy____", "gh_ij_____"},
                                                   0,
                                                   2,
                                                   "{Shift+Down}",
                                                   {"ab_xy_____", "gh_ij_____", "__________"},
                                                   "c       def"},
                                           // The rest would need a line more than the block has.
                                           CutCase{"ThatCannotFitIsRefusedWithABeep",
                                                   {"a_bbbbbbb_", "xccccccccc"},
                                                   0,
                                                   9,
                                                   "{Shift+Right}",
                                                   {"a_bbbbbbb_", "xccccccccc"},
                                                   "",
                                                   1}));

// Measures lost text. Blanks are left out because every wrap and join may add or remove them,
// while letters may only move.
int nonBlanks(const std::vector<std::string>& grid) {
  int n = 0;
  for (const auto& line : grid)
    n += static_cast<int>(std::count_if(line.begin(), line.end(), [](char c) { return c != '_'; }));
  return n;
}

// Random blocks of short words: a Backspace or Del loses at most the character it deletes,
// a Cut exactly the selected ones, whatever the joins and re-wraps after them do.
TEST_F(BlockEditorTest, NoKeyLosesMoreThanItDeletes) {
  // A fixed seed makes each run draw the same blocks, so a failure can be repeated. All rounds
  // share one sequence: an added, removed or reordered draw changes every case after it.
  std::mt19937 random(7);
  for (int round = 0; round < 3000; ++round) {
    // Widths of 4 to 10 and 2 to 4 lines: small enough that words often meet line ends and the end
    // of the block.
    const int width = 4 + static_cast<int>(random() % 7), lines = 2 + static_cast<int>(random() % 3);
    std::vector<std::string> grid(lines, std::string(width, '_'));
    for (auto& line : grid)
      for (char& c : line) c = random() % 3 == 0 ? '_' : static_cast<char>('a' + random() % 3);
    // Every key wraps one line at most: the keys before the one tested settle the layout.
    for (auto settled = edit(grid, "{Esc}"); settled != grid; settled = edit(grid, "{Esc}")) grid = settled;
    // Drawn over the whole block, so the cursor may also stand on a blank, on the first cell or on
    // the last.
    const int line = static_cast<int>(random() % lines), column = static_cast<int>(random() % width);
    const int key = static_cast<int>(random() % 3);
    const std::string keys = key == 0   ? "{Del}"
                             : key == 1 ? "{Backspace}"
                                        : "{Shift+Right}{Shift+Right}{wait 1000}{Enter}";
    // Only the Cut branch changes and reads this; Del and Backspace are checked against 1 below.
    int deletes = 1;
    if (key == 2) {
      std::string text = gridText(grid);
      // Two Shift+Right select three cells, and the selection stops at the last cell of the block.
      // With width 5 and 2 lines, a start at (1, 3) is cell 8 and the end is min(10, 9) = 9, so
      // two cells are selected. The end is inclusive, hence the + 1 in the count below.
      int start = line * width + column, end = std::min(start + 2, width * lines - 1);
      deletes = static_cast<int>(
          std::count_if(text.begin() + start, text.begin() + end + 1, [](char c) { return c != ' '; }));
    }
    // The terminal's beeps add up over all rounds, so the number before the edit is needed to see
    // whether this one beeped. It is taken after the settling edits, whose beeps must not count.
    const size_t beeps = sys.terminal.beeps().size();
    startAt(line, column);
    std::vector<std::string> after = edit(grid, keys + "{Esc}");
    const int lost = nonBlanks(grid) - nonBlanks(after);
    const bool refused = sys.terminal.beeps().size() > beeps;
    // The grid as it was before the key, its lines separated by "/", so that a failure message is
    // enough to write the case down in a table above.
    std::string shown;
    for (const auto& l : grid) shown += l + "/";
    // A Cut must lose exactly the letters it selected. For Del and Backspace one is only the upper
    // limit, since the deleted cell may be a blank. An edit that beeped counts as refused, and
    // then no letter may be missing.
    if (key == 2)
      EXPECT_EQ(lost, refused ? 0 : deletes) << keys << " at " << line << "," << column << " in " << shown;
    else
      EXPECT_LE(lost, refused ? 0 : 1) << keys << " at " << line << "," << column << " in " << shown;
  }
}

// Start line and expected last line, both counted from 0.
struct ParagraphCase {
  std::string name;
  std::vector<std::string> grid;
  int line, last;
};
void PrintTo(const ParagraphCase& c, std::ostream* os) { *os << c.name; }

// Needs no terminal: paragraphLastLine works on a TextGrid alone, so this doesn't build on
// BlockEditorTest.
class Paragraph : public ::testing::TestWithParam<ParagraphCase> {};

TEST_P(Paragraph, LastLine) {
  const ParagraphCase& c = GetParam();
  TextGrid grid(gridText(c.grid), static_cast<int>(c.grid[0].size()), static_cast<int>(c.grid.size()));
  EXPECT_EQ(paragraphLastLine(grid, c.line), c.last);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, Paragraph,
    ::testing::Values(
        ParagraphCase{"ToTheLastLine", {"abc_def___", "ghij_k____", "lm________"}, 0, 2},
        ParagraphCase{"BeforeALineThatBeginsWithABlank", {"abc_def___", "ghij_k____", "_lm_______"}, 0, 1},
        ParagraphCase{"BeforeABlankLine", {"abc_def___", "ghij_k____", "lm________", "__________"}, 0, 2},
        ParagraphCase{"WhereTheFirstWordWouldHaveFitted", {"abc_______", "de________", "fg________"}, 0, 1},
        // 2 + 1 + 2 < 3 + 3 only counting both lines: the sums run over all lines passed.
        ParagraphCase{
            "SumsRunOverTheLinesPassed", {"aaaa_bbbbb", "cccc_dd___", "ee_ffff___", "g_hhhh____", "ii________"}, 0, 2},
        ParagraphCase{"FromALowerLine", {"abc_______", "de________", "fg_hij____", "klmno_____"}, 1, 3},
        ParagraphCase{"FromALowerLineToAShortWord", {"abc_______", "de________", "fg_hij____", "k_________"}, 1, 2},
        ParagraphCase{"OnTheLineBeforeTheLast", {"abc_______", "de________"}, 0, 1}));

}  // namespace
}  // namespace kl
