// The editors of the number, date and formatted-text fields, typed into as a user would.
#include "main/entry/field_editors.h"

#include <gtest/gtest.h>

#include "main/entry/masked_editor.h"
#include "main/entry/number_editor.h"
#include "main/formula/stored_value.h"
#include "main/storage/field_descriptor.h"
#include "main/storage/field_values.h"
#include "platform/bytes.h"
#include "tests/support/headless_system.h"

namespace kl {
namespace {

// One run of a number editor: the text it starts with, the keys, and the text expected both as the
// result and on the screen. The length of shown also sets the field's width, so its leading blanks
// matter.
struct NumberCase {
  const char* name;
  const char* type;
  int decimals;
  int numberFormat;
  const char* start;
  const char* keys;
  const char* shown;
};

constexpr NumberCase kNumbers[] = {
    {"DigitsEnterAtTheRight", "INTEGER", 0, 1, "", "12345{Enter}", "  12,345"},
    {"AMinusInTheMiddleIsIgnored", "INTEGER", 0, 1, "", "123{Left}-{Enter}", "     123"},
    {"AMinusAtTheEndMakesItNegative", "INTEGER", 0, 1, "", "123-{Enter}", "    -123"},
    {"NumberFormatTwoSeparatesWithPoints", "INTEGER", 0, 2, "", "1234567{Enter}", "1.234.567"},
    {"BackspaceTakesTheLastDigit", "INTEGER", 0, 1, "   1,234", "{Backspace}{Enter}", "     123"},
    {"TheCursorOverwritesADigit", "INTEGER", 0, 1, "    1,234", "{Left}{Left}9{Enter}", "    1,294"},
    {"FixedPointKeepsItsDecimals", "FIXED POINT", 2, 1, "", "12345{Enter}", "    123.45"},
    {"FixedPointBelowOne", "FIXED POINT", 2, 1, "", "5{Enter}", "      0.05"},
    {"FixedPointInFormatTwo", "FIXED POINT", 2, 2, "", "123456{Enter}", "  1.234,56"},
    {"FloatingPointTakesThePointWhereTyped", "FLOATING PT", 0, 1, "", "12.5{Enter}", "      12.5"},
    {"LettersAreRefused", "INTEGER", 0, 1, "", "1a2{Enter}", "      12"},
};

class NumberEditors : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberEditors, ShowWhatWasTyped) {
  const NumberCase& c = GetParam();
  testing::HeadlessSystem sys;
  sys.state.settings.numberFormat = c.numberFormat;
  size_t width = std::string(c.shown).size();
  sys.terminal.type(c.keys);
  bool clear = false;
  FieldPlace place{5, 10, 7};
  std::string start = padText(c.start, width);
  std::string type = c.type;
  // Only the fixed point editor is told the decimals; a type that is neither of the first two goes
  // to the floating point editor.
  EditResult r = type == "INTEGER"       ? editInteger(sys.state, place, start, clear)
                 : type == "FIXED POINT" ? editFixed(sys.state, place, start, clear, c.decimals)
                                         : editFloat(sys.state, place, start, clear);
  EXPECT_EQ(r.text, c.shown);
  EXPECT_EQ(r.lastKey, "\r");
  // The field starts in column 10, so a width of 8 ends in column 17, which is 9 + 8.
  EXPECT_EQ(sys.text(5, 10, 9 + static_cast<int>(width)), c.shown);
}

// The name becomes part of the test's name, so it may hold only letters and digits and must not
// occur twice.
INSTANTIATE_TEST_SUITE_P(Cases, NumberEditors, ::testing::ValuesIn(kNumbers),
                         [](const auto& info) { return std::string(info.param.name); });

FieldDescriptor dateField() {
  FieldDescriptor f;
  f.typeName = "DATE";
  f.keyClass = 'N';
  f.editMask = padText("?\?/?\?/??", 20);
  f.displayWidth = 8;
  f.length = 8;
  f.screenRow = 5;
  f.screenColumn = 10;
  return f;
}

TEST(MaskEditor, TheCursorSkipsTheFixedCharactersAndOnlyDigitsGoIn) {
  testing::HeadlessSystem sys;
  FieldDescriptor f = dateField();
  // The x is refused, the cursor passes the slash after 01, and Right leaves the next place blank
  // before the 2.
  sys.terminal.type("0x1{Right}2{Enter}");
  bool clear = false;
  EditResult r = editField(sys.state, f, emptyEditText(f), clear);
  EXPECT_EQ(r.text, "01/ 2/  ");
  // The full date leaves the field by itself.
  sys.terminal.type("010281");
  r = editField(sys.state, f, emptyEditText(f), clear);
  EXPECT_EQ(r.text, "01/02/81");
  // Enter is reported although it was not typed, so a caller sees the same key either way.
  EXPECT_EQ(r.lastKey, "\r");
  // January's 31 days and one more make 32: the day comes before the month, and 01/01/81 counts as
  // 1.
  EXPECT_EQ(storedNumber(*storedValueFromText(f, r.text, sys.state.settings)), 32);
}

TEST(MaskEditor, AnAllBlankDateIsStoredBlankAndAnImpossibleOneIsRefused) {
  Settings settings;
  FieldDescriptor f = dateField();
  EXPECT_EQ(storedValueFromText(f, emptyEditText(f), settings), std::string(8, ' '));
  // April has 30 days. The empty optional tells a refused date from a blank one, which is stored
  // as eight blanks without slashes.
  EXPECT_EQ(storedValueFromText(f, "31/04/90", settings), std::nullopt);
  EXPECT_EQ(editTextOf(f, std::string(8, ' '), settings), "  /  /  ");
}

TEST(ChoiceEditor, ADigitPicksAChoiceAndTheSpaceBarShowsThemAll) {
  testing::HeadlessSystem sys;
  FieldDescriptor f;
  f.typeName = "CHOICE";
  f.displayWidth = 10;
  f.length = 10;
  f.screenRow = 5;
  f.screenColumn = 10;
  // Twelve items are more than one digit can pick, so the last is reached through the list with
  // End.
  for (int i = 1; i <= 12; ++i) f.choiceItems.push_back("Item " + std::to_string(i));
  bool clear = false;
  sys.terminal.type("3");
  EXPECT_EQ(editField(sys.state, f, std::string(10, ' '), clear).text, "Item 3    ");
  sys.terminal.type(" {wait 50}{End}{Enter}");
  EXPECT_EQ(editField(sys.state, f, std::string(10, ' '), clear).text, "Item 12   ");
  sys.terminal.setPatience(100);
  sys.terminal.type("{wait 10}");
  // With no key to end it, the editor is left while still waiting, and its hint stays on row 25.
  EXPECT_THROW(editField(sys.state, f, std::string(10, ' '), clear), ScriptExhausted);
  EXPECT_EQ(trimRight(sys.row(25)), "Press the Space Bar for More Choices.");
}

}  // namespace
}  // namespace kl
