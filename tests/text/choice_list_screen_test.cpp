/*
 * Drives choiceList with scripted keys on a headless terminal and checks the answer, the screen
 * cells and the time that passed on the terminal's clock. The fixture queues the keys, calls the
 * list and stores its answer, which is also where the highlight starts in the next call, so a test
 * with several calls must reset choice when it needs a known start. The tables for paging, ending
 * keys and editing build on the same fixture. The editing tests call choiceList directly, because
 * they need their own vector back with the changes in it.
 */
#include "main/text/choice_list.h"

#include <gtest/gtest.h>

#include <map>

#include "main/console/date_line.h"
#include "platform/bytes.h"
#include "tests/support/digit_wait.h"
#include "tests/support/headless_system.h"

namespace kl {
namespace {

// Menu-like items: the number padded to four characters, then the text.
std::vector<std::string> numbered(const std::vector<std::string>& texts, size_t width = 0) {
  // Numbers start at 1, as the returned choices do. With width 0 the items keep their own lengths;
  // otherwise the number and its padding count as part of the width.
  std::vector<std::string> items;
  for (size_t k = 0; k < texts.size(); ++k) {
    std::string item = padText(std::to_string(k + 1), 4) + texts[k];
    items.push_back(width ? padText(item, width) : item);
  }
  return items;
}

// Items of exactly 12 characters: "18  " and "Item 18" make 11, and one blank is added. The column
// sums in the tests depend on this.
std::vector<std::string> manyItems(int n) {
  std::vector<std::string> texts;
  for (int k = 1; k <= n; ++k) texts.push_back("Item " + std::to_string(k));
  return numbered(texts, 12);
}

// The items are 16, 16 and 17 characters long, yet the box is 16 wide inside, as
// AlignLeftAndShortLists checks; the longest item doesn't set the width.
const std::vector<std::string> kMenu = numbered({"Data Entry  ", "Data Browse ", "Run Procedure"});

// The modes by the names the tables use.
ChoiceMode modeNamed(std::string_view name) {
  // Built once. The keys are views of string literals, which live as long as the program.
  static const std::map<std::string_view, ChoiceMode> kModes = {
      {"CHOICE", ChoiceMode::Choice},         {"NUMRUN", ChoiceMode::NumRun}, {"NUMRUN2", ChoiceMode::NumRun2},
      {"CHOICE2", ChoiceMode::Choice2},       {"PRINT", ChoiceMode::Print},   {"MENU", ChoiceMode::Menu},
      {"MENU2", ChoiceMode::Menu2},           {"CHECK", ChoiceMode::Check},   {"MESSAGE", ChoiceMode::Message},
      {"FUNCTIONS", ChoiceMode::Functions},   {"RELS", ChoiceMode::Rels},     {"RECORDS", ChoiceMode::Records},
      {"FUNCTIONS2", ChoiceMode::Functions2}, {"BROWSE", ChoiceMode::Browse}, {"COLLECT", ChoiceMode::Collect},
      {"COLNAME", ChoiceMode::ColName}};
  // Throws for a name that isn't in the map, so a misspelt mode in a table fails its test instead
  // of running another mode.
  return kModes.at(name);
}

class ChoiceListTest : public ::testing::Test {
 protected:
  testing::HeadlessSystem sys;
  // The highlight starts where the last list left it, as a caller that keeps the choice does.
  int choice = 1;
  ChoiceListResult result;

  // Reads choice at the time of the call, so a test must set it before. With BoxAlign::Right the
  // column is the box's right edge, with Left its left edge.
  ChoiceListOptions options(std::string_view mode, int top = 3, int column = 40, BoxAlign align = BoxAlign::Right) {
    return {.mode = modeNamed(mode),
            .topRow = top,
            .column = column,
            .align = align,
            .colour = sys.state.colours.firstWindow,
            .highlighted = choice};
  }
  void run(std::string_view mode, const std::vector<std::string>& items, const std::string& script,
           std::string_view status = "", int top = 3, int column = 70, BoxAlign align = BoxAlign::Right) {
    sys.terminal.type(script);
    ChoiceListOptions o = options(mode, top, column, align);
    o.statusText = status;
    result = choiceList(sys.state, items, o);
    // After Esc this is one more than the number of items. The next list still takes it as its
    // start: a start beyond the end goes to the last item.
    choice = result.choice;
  }
  // A two-character status text used to be the preselection: the number it holds.
  void runPreselected(std::string_view mode, const std::vector<std::string>& items, const std::string& script,
                      int preselection) {
    sys.terminal.type(script);
    ChoiceListOptions o = options(mode, 3, 70);
    o.preselection = preselection;
    result = choiceList(sys.state, items, o);
    choice = result.choice;
  }
  // The item rows that show the highlight bar at the given column.
  std::vector<int> highlightedRows(int column) {
    // Finds the bar by its colour, so the column must lie inside the box; 60 does for both the 12
    // and the 16 character lists that end at column 70.
    std::vector<int> rows;
    for (int r = 1; r <= 25; ++r)
      if (sys.console().readAttributeAt(r, column) == sys.state.colours.highlightBar) rows.push_back(r);
    return rows;
  }
};

TEST_F(ChoiceListTest, ThirtyItemsFromRowThreeEndAtRowTwentyOneInPagesOfSeventeen) {
  // Seventeen items fit on rows 4 to 20 between the frame rows. Esc answers 30 + 1 = 31.
  run("CHOICE", manyItems(30), "{End}{Esc}");
  // Box from column 70 - 12 - 1 = 57 to 70, bottom frame on row 21.
  EXPECT_EQ(sys.text(3, 57, 57), "\xC9");
  EXPECT_EQ(sys.text(21, 57, 57), "\xC8");
  EXPECT_EQ(sys.text(21, 70, 70), "\xBC");
  EXPECT_EQ(sys.text(20, 57, 57), "\xBA");
  // Page 1 shows items 18 to 30 on rows 4 to 16 and blanks below; End is on its row 13.
  EXPECT_EQ(sys.text(4, 58, 69), "18  Item 18 ");
  EXPECT_EQ(sys.text(16, 58, 69), "30  Item 30 ");
  EXPECT_EQ(sys.text(17, 58, 69), std::string(12, ' '));
  EXPECT_EQ(highlightedRows(60), std::vector<int>{16});
  EXPECT_EQ(choice, 31);

  run("CHOICE", manyItems(30), "{End}{Enter}");
  EXPECT_EQ(choice, 30);
}

TEST_F(ChoiceListTest, AlignLeftAndShortLists) {
  run("CHOICE", kMenu, "{Esc}", "", 5, 10, BoxAlign::Left);
  // Left edge at column 10, right edge 10 + 16 + 1; bottom = 5 + 3 + 1.
  EXPECT_EQ(sys.text(5, 10, 10), "\xC9");
  EXPECT_EQ(sys.text(5, 27, 27), "\xBB");
  EXPECT_EQ(sys.text(9, 10, 10), "\xC8");
  EXPECT_EQ(sys.text(6, 11, 26), "1   Data Entry  ");
  EXPECT_EQ(sys.console().readAttributeAt(6, 11), sys.state.colours.highlightBar);
  EXPECT_EQ(sys.console().readAttributeAt(7, 11), sys.state.colours.firstWindow);
}

TEST_F(ChoiceListTest, BorderStylesAndTheShadow) {
  // Scheme 2's shadow attribute is 7, the screen's first one: a shadow shows only on another.
  constexpr int kBackground = 0x1E;
  // Stops the test here if the two colours are equal, because the shadow checks below would then
  // pass without a shadow.
  ASSERT_NE(sys.state.colours.shadow, kBackground);
  for (int row = 1; row <= 25; ++row) sys.console().writeAt(row, 1, std::string(80, ' '), kBackground);
  // PRINT reads no key, so an empty script is enough. The left edge is 40 - 16 - 1 = 23. The
  // background must be painted before the boxes are drawn, as the shadow is looked for on it.
  for (auto [style, corner] : {std::pair{1, "\xC9"}, {2, "\xDA"}, {3, " "}}) {
    sys.state.borderStyle = style;
    run("PRINT", kMenu, "", "", 5, 40);
    EXPECT_EQ(sys.text(5, 23, 23), corner) << style;
  }
  // Scheme 2 shadows in the shadow colour beside and below the box.
  EXPECT_EQ(sys.console().readAttributeAt(6, 42), sys.state.colours.shadow);
  // The box covers rows 5 to 9 and columns 23 to 40, so (6, 42) lies to its right and (10, 30)
  // below it.
  EXPECT_EQ(sys.console().readAttributeAt(10, 30), sys.state.colours.shadow);
  // Style 1 drew a visible corner in the loop above, so the blank found now can only come from the
  // error flag.
  sys.state.borderStyle = 1;
  sys.state.errorFlag = ErrorFlag::Set;  // an error waiting to be shown draws blank frames
  run("PRINT", kMenu, "", "", 5, 40);
  EXPECT_EQ(sys.text(5, 23, 23), " ");
}

struct PageCase {
  int startChoice;
  std::string keys;
  int expected;
};
void PrintTo(const PageCase& c, std::ostream* os) { *os << "from " << c.startChoice << " " << c.keys; }

class ChoiceListPaging : public ChoiceListTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(ChoiceListPaging, ThirtyItemsSeventeenAPage) {
  choice = GetParam().startChoice;
  run("CHOICE", manyItems(30), GetParam().keys + "{Enter}");
  EXPECT_EQ(choice, GetParam().expected);
}

// PgDn first goes to the end of the page shown, then to the top of the next: 1, 17, 18, 30. PgUp
// mirrors this: 30, 18, 17. At either end of the list the keys stay where they are, and a start of
// 99 is brought back to 30.
INSTANTIATE_TEST_SUITE_P(Keys, ChoiceListPaging,
                         ::testing::Values(PageCase{1, "", 1}, PageCase{20, "", 20}, PageCase{99, "", 30},
                                           PageCase{1, "{Up}", 1}, PageCase{1, "{Down}", 2}, PageCase{17, "{Down}", 18},
                                           PageCase{18, "{Up}", 17}, PageCase{30, "{Down}", 30},
                                           PageCase{1, "{PgDn}", 17}, PageCase{1, "{PgDn}{PgDn}", 18},
                                           PageCase{1, "{PgDn}{PgDn}{PgDn}", 30}, PageCase{30, "{PgDn}", 30},
                                           PageCase{30, "{PgUp}", 18}, PageCase{30, "{PgUp}{PgUp}", 17},
                                           PageCase{5, "{PgUp}{PgUp}", 1}, PageCase{25, "{Home}", 1},
                                           PageCase{2, "{End}", 30}));

TEST_F(ChoiceListTest, CheckModeStartsOnTheFirstItem) {
  choice = 3;
  run("CHECK", kMenu, "{Enter}");
  EXPECT_EQ(choice, 1);
}

// A first digit may be the start of a longer number: "1" could become 10, 11 or 12, so the list
// waits for a second one before it answers. The upper limit of 260 keeps that wait from growing
// unnoticed. "19" is above the 12 items and gives 12.
TEST_F(ChoiceListTest, TypingANumberInAMenuReturnsItAfterTwoHundredMilliseconds) {
  auto items = manyItems(12);
  int64_t start = sys.terminal.localMilliseconds();
  run("NUMRUN", items, "1");
  EXPECT_EQ(choice, 1);
  int64_t elapsed = sys.terminal.localMilliseconds() - start;
  EXPECT_GE(elapsed, 200);
  EXPECT_LT(elapsed, 260);

  run("NUMRUN", items, "12");  // a second digit that follows at once is part of the number
  EXPECT_EQ(choice, 12);
  run("NUMRUN", items, "9" + testing::kAfterDigits);  // a number above n is taken as n
  EXPECT_EQ(choice, 9);
  run("NUMRUN", items, "19");
  EXPECT_EQ(choice, 12);
  run("CHOICE", items, "3" + testing::kAfterDigits + "{Enter}");  // plain lists wait for Enter
  EXPECT_EQ(choice, 3);
  // With the start at 1, the answer 5 can only come from the typed 4 and one step down; had the
  // digit been dropped, Down would give 2.
  choice = 1;
  run("NUMRUN", items, "4{Down}{Enter}");  // another key before the pause ends takes over
  EXPECT_EQ(choice, 5);
}

TEST_F(ChoiceListTest, LettersSearchTheTextAfterTheNumber) {
  // Each letter narrows the search: "DATA " still fits item 1, and only the "B" moves on to item
  // 2. A letter that fits nothing sends the highlight to item 1, as Q does from item 3, and the
  // search starts over, so in "DXR" the "R" finds item 3.
  for (auto [keys, expected] :
       {std::pair{"D", 1}, {"DATA B", 2}, {"data b", 2}, {"r", 3}, {"X", 1}, {"DXR", 3}, {"{Down}{Down}Q", 1}}) {
    choice = 1;
    run("CHOICE", kMenu, std::string(keys) + "{Enter}");
    EXPECT_EQ(choice, expected) << keys;
  }
  // A digit while a search runs belongs to the search.
  choice = 1;
  run("CHOICE", numbered({"A1", "A2", "A3"}), "A3{Enter}");
  EXPECT_EQ(choice, 3);
}

TEST_F(ChoiceListTest, APreselectionIsTakenAsTyped) {
  auto items = manyItems(12);
  runPreselected("NUMRUN", items, "{Enter}", 11);
  EXPECT_EQ(choice, 11);
  EXPECT_EQ(sys.text(25, 1, 80), std::string(kChoiceHelpLine));
  // The preselection starts no number: a digit typed afterwards is a new one.
  runPreselected("CHOICE", items, "2{Enter}", 5);
  EXPECT_EQ(choice, 2);
  // A negative preselection is not used; the 2 is the choice left by the call before.
  runPreselected("CHOICE", items, "{Enter}", -3);
  EXPECT_EQ(choice, 2);
}

TEST_F(ChoiceListTest, RowTwentyFive) {
  run("CHOICE", kMenu, "{Esc}", "  F3=Search");
  std::string row = sys.text(25, 1, 80);
  // The first of the two leading blanks gives way to the star: 1 + 71 + 8 characters fill the 80
  // columns.
  EXPECT_EQ(row, "*" + padText(" F3=Search", 71) + "Esc Exit");
  EXPECT_EQ(sys.console().readAttributeAt(25, 1), sys.state.colours.statusAlert);
  EXPECT_EQ(sys.console().readAttributeAt(25, 2), sys.state.colours.statusLine);
  run("CHOICE", kMenu, "{Esc}", "");
  EXPECT_EQ(sys.text(25, 1, 80), std::string(kChoiceHelpLine));
  // The dashes show that PRINT leaves row 25 alone even when it is given a status text.
  sys.console().writeAt(25, 1, std::string(80, '-'), 7);
  run("PRINT", kMenu, "", "  F3=Search");
  EXPECT_EQ(sys.text(25, 1, 80), std::string(80, '-'));
}

// A script, the answer and what the list reports about its end. recordExit is compared in every
// case, so a mode that reports none is checked for that too.
struct EndCase {
  std::string mode, keys;
  int choice;
  std::string lastKey;  // "-" when the mode tells none
  RecordListExit recordExit = RecordListExit::None;
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.mode << " " << c.keys; }

class ChoiceListEnding : public ChoiceListTest, public ::testing::WithParamInterface<EndCase> {};

// Three items, the highlight starting on item 1.
TEST_P(ChoiceListEnding, KeysThatEndTheList) {
  const EndCase& c = GetParam();
  run(c.mode, kMenu, c.keys);
  EXPECT_EQ(result.choice, c.choice);
  // An empty lastKey is turned into "-" before the comparison, so that modes which report no key
  // can be told from those that do.
  EXPECT_EQ(result.lastKey.empty() ? "-" : keyName({result.lastKey, 0}),
            c.lastKey == "-" ? "-" : keyName({c.lastKey, 0}));
  EXPECT_EQ(result.recordExit, c.recordExit);
  EXPECT_TRUE(sys.terminal.scriptDone());
}

// With three items, Esc answers 4 wherever it counts as leaving; the modes differ in whether they
// also report the key or a record exit. A MESSAGE ends on Down as well as on Esc and answers 1.
INSTANTIATE_TEST_SUITE_P(Esc, ChoiceListEnding,
                         ::testing::Values(EndCase{"CHOICE", "{Esc}", 4, "-"}, EndCase{"NUMRUN", "{Esc}", 4, "-"},
                                           EndCase{"NUMRUN2", "{Esc}", 4, key::Esc},
                                           EndCase{"CHOICE2", "{Esc}", 4, key::Esc}, EndCase{"MENU2", "{Esc}", 4, "-"},
                                           EndCase{"CHECK", "{Esc}", 4, "-"}, EndCase{"FUNCTIONS", "{Esc}", 4, "-"},
                                           EndCase{"FUNCTIONS2", "{Esc}", 4, "-"},
                                           EndCase{"RELS", "{Esc}", 4, key::Esc},
                                           EndCase{"RECORDS", "{Esc}", 4, "-", RecordListExit::Escape},
                                           EndCase{"BROWSE", "{Esc}", 4, key::Esc, RecordListExit::Escape},
                                           EndCase{"COLLECT", "{Esc}", 4, "-"}, EndCase{"COLNAME", "{Esc}", 4, "-"},
                                           EndCase{"MESSAGE", "{Down}", 1, "-"}, EndCase{"MESSAGE", "{Esc}", 1, "-"}));

// FUNCTIONS is the exception: it ignores Alt+X, and Enter then takes item 1.
INSTANTIATE_TEST_SUITE_P(AltCountsAsEsc, ChoiceListEnding,
                         ::testing::Values(EndCase{"CHOICE", "{Alt+X}", 4, "-"},
                                           EndCase{"NUMRUN2", "{Alt+F1}", 4, key::Esc},
                                           EndCase{"BROWSE", "{Alt+Q}", 4, key::Esc, RecordListExit::Escape},
                                           EndCase{"FUNCTIONS", "{Alt+X}{Enter}", 1, "-"}));

// Keys that leave without choosing answer 4, one past the list, and keys a mode doesn't know are
// passed over, so those scripts go on to Enter or Esc. In FUNCTIONS a function key answers its
// number minus one, F10 giving 9, even beyond the three items; in FUNCTIONS2 it answers its own
// number, and F12 does nothing.
INSTANTIATE_TEST_SUITE_P(
    ModeKeys, ChoiceListEnding,
    ::testing::Values(EndCase{"CHOICE", "{Right}{Tab}{F4}{Down}{Enter}", 2, "-"},
                      EndCase{"NUMRUN2", "{Right}", 4, key::Enter}, EndCase{"NUMRUN2", "{Left}", 4, key::Left},
                      EndCase{"NUMRUN2", "2", 2, key::Enter}, EndCase{"CHOICE2", "{Tab}", 4, key::Tab},
                      EndCase{"CHOICE2", "{F1}", 4, key::F1}, EndCase{"CHOICE2", "{F10}", 4, key::F10},
                      EndCase{"CHOICE2", "{F11}{Down}{Enter}", 2, key::Enter}, EndCase{"RELS", "{F4}", 4, key::F4},
                      EndCase{"RELS", "{F5}", 4, key::F5}, EndCase{"RELS", "{Right}{Enter}", 1, key::Enter},
                      EndCase{"FUNCTIONS", "{F2}", 1, "-"}, EndCase{"FUNCTIONS", "{F10}", 9, "-"},
                      EndCase{"FUNCTIONS", "{F11}", 10, "-"}, EndCase{"FUNCTIONS", "{F12}", 11, "-"},
                      EndCase{"FUNCTIONS2", "{F2}", 2, "-"}, EndCase{"FUNCTIONS2", "{F10}", 10, "-"},
                      EndCase{"FUNCTIONS2", "{F12}{Esc}", 4, "-"}, EndCase{"RECORDS", "{Down}{F3}", 2, "-"},
                      EndCase{"RECORDS", "{F7}", 4, "-"}, EndCase{"RECORDS", "{PgDn}{Enter}", 3, "-"},
                      EndCase{"BROWSE", "{Down}{F3}", 2, key::F3},
                      EndCase{"BROWSE", "{PgDn}", 4, key::PgDn, RecordListExit::PageDown},
                      EndCase{"BROWSE", "{PgUp}", 4, key::PgUp, RecordListExit::PageUp},
                      EndCase{"BROWSE", "{F7}", 4, key::F7, RecordListExit::OtherKey},
                      EndCase{"BROWSE", "d{Down}{Enter}", 2, key::Enter}));

TEST_F(ChoiceListTest, FunctionsModePausesBeforeTheFirstKey) {
  int64_t start = sys.terminal.localMilliseconds();
  run("FUNCTIONS", kMenu, "{F3}");
  EXPECT_EQ(choice, 2);
  EXPECT_GE(sys.terminal.localMilliseconds() - start, 200);
}

// MENU draws the bar on row 3 + 2 = 5 and leaves the Esc unread in the queue. PRINT then draws
// over the same place, so the missing bar shows that it paints every item in the plain colour.
TEST_F(ChoiceListTest, DrawOnlyModesReturnAtOnce) {
  choice = 2;
  run("MENU", kMenu, "{Esc}");
  EXPECT_EQ(choice, 2);
  EXPECT_EQ(highlightedRows(60), std::vector<int>{5});
  EXPECT_EQ(sys.terminal.keysLeft(), 1u);
  run("PRINT", kMenu, "");
  EXPECT_TRUE(highlightedRows(60).empty());
}

// Enter and Down have nothing to act on and are ignored; Esc answers 0 + 1 = 1. With no items the
// box is two columns wide and two rows high, frame only.
TEST_F(ChoiceListTest, AnEmptyListShowsAFrameAndLeavesWithEsc) {
  run("CHOICE", {}, "{Enter}{Down}{Esc}", "", 5, 40);
  EXPECT_EQ(choice, 1);
  EXPECT_EQ(sys.text(5, 39, 40), "\xC9\xBB");
  EXPECT_EQ(sys.text(6, 39, 40), "\xC8\xBC");
}

struct EditCase {
  std::string mode, keys;
  std::vector<std::string> items;
  int choice;
};
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.mode << " " << c.keys; }

class EditableList : public ChoiceListTest, public ::testing::WithParamInterface<EditCase> {};

// The items are eight characters long and must stay so: what an insertion pushes past the eighth
// cell is lost, and a deletion fills up with a blank.
TEST_P(EditableList, ItemsAreEditedInPlace) {
  std::vector<std::string> items = {"alpha   ", "beta    ", "gamma   "};
  sys.terminal.type(GetParam().keys);
  choice = choiceList(sys.state, items, options(GetParam().mode)).choice;
  EXPECT_EQ(items, GetParam().items);
  EXPECT_EQ(choice, GetParam().choice);
}

// Typing replaces characters until Ins is pressed. After the eighth character the cursor returns
// to the first cell, so "Q" overwrites the "1"; Right instead stops at the last cell, however
// often it is pressed. Enter moves to the next item and ends the list on the last one. COLNAME
// drops the "+" and the brackets that COLLECT accepts.
INSTANTIATE_TEST_SUITE_P(
    Keys, EditableList,
    ::testing::Values(EditCase{"COLLECT", "XY{F2}", {"XYpha   ", "beta    ", "gamma   "}, 1},
                      EditCase{"COLLECT", "{Ins}XY{F2}", {"XYalpha ", "beta    ", "gamma   "}, 1},
                      EditCase{"COLLECT", "{Right}{Del}{F2}", {"apha    ", "beta    ", "gamma   "}, 1},
                      EditCase{"COLLECT", "{Right}{Right}{Backspace}{F2}", {"apha    ", "beta    ", "gamma   "}, 1},
                      EditCase{"COLLECT", "{Backspace}{Left}{F2}", {"alpha   ", "beta    ", "gamma   "}, 1},
                      EditCase{"COLLECT", "{Down}{F6}{F2}", {"alpha   ", "        ", "gamma   "}, 2},
                      EditCase{"COLLECT", "{Enter}Z{Enter}{Enter}", {"alpha   ", "Zeta    ", "gamma   "}, 3},
                      EditCase{"COLLECT", "12345678Q{F2}", {"Q2345678", "beta    ", "gamma   "}, 1},
                      EditCase{"COLLECT",
                               "{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}!{F2}",
                               {"alpha  !", "beta    ", "gamma   "},
                               1},
                      EditCase{"COLLECT", "a+b{Esc}", {"a+bha   ", "beta    ", "gamma   "}, 4},
                      EditCase{"COLNAME", "a+b(c){F2}", {"abcha   ", "beta    ", "gamma   "}, 1}));

TEST_F(ChoiceListTest, EditableListsShowTheirCursor) {
  std::vector<std::string> items = {"alpha   ", "beta    "};
  sys.terminal.type("{Down}{Right}{Right}");
  // The script has no ending key, so the list is left by the exception while it still waits, with
  // the cursor where the keys put it: row 3 + 2 = 5, two cells into the text.
  sys.terminal.setPatience(1000);
  EXPECT_THROW(choiceList(sys.state, items, options("COLLECT")), ScriptExhausted);
  EXPECT_TRUE(sys.console().screen().cursorVisible);
  EXPECT_EQ(sys.console().cursorRow(), 5);
  EXPECT_EQ(sys.console().cursorColumn(), 34);  // left edge 40 - 8 - 1 = 31, text from 32
  EXPECT_EQ(sys.console().screen().cursorStart, 0);
}

TEST_F(ChoiceListTest, WaitingRepaintsTheTimeAndRunsTheScreenSaver) {
  // Clears the top row, so that the time found there must have been painted during the wait.
  sys.console().writeAt(1, 1, std::string(80, ' '), 7);
  run("CHOICE", kMenu, "{wait 21000}{Enter}");
  std::string time = timeText(9, 0);
  EXPECT_EQ(sys.text(1, 80 - static_cast<int>(time.size()), 79), time);

  // The key that ends the screen saver is used up by it.
  choice = 1;
  // Waiting 181 seconds starts the screen saver, which the 21 seconds above did not. Down only
  // ends it, so Enter takes item 1. With the setting off, the same script moves to item 2.
  run("CHOICE", kMenu, "{wait 181000}{Down}{Enter}");
  EXPECT_EQ(choice, 1);
  EXPECT_EQ(sys.text(4, 54, 69), "1   Data Entry  ");  // the screen came back
  sys.state.settings.screenSaver = false;
  run("CHOICE", kMenu, "{wait 181000}{Down}{Enter}");
  EXPECT_EQ(choice, 2);
}

}  // namespace
}  // namespace kl
