#include <gtest/gtest.h>

#include "main/storage/field_values.h"
#include "main/storage/floating_display.h"
#include "main/storage/text_block.h"

namespace kl {
namespace {

struct FloatingCase {
  const char* name;
  std::optional<double> value;  // nothing: the blank value
  int width;
  int numberFormat;
  std::string shown;
};

void PrintTo(const FloatingCase& c, std::ostream* os) { *os << c.name; }

class FloatingDisplayTest : public ::testing::TestWithParam<FloatingCase> {};

TEST_P(FloatingDisplayTest, Shows) {
  const FloatingCase& c = GetParam();
  std::string stored = c.value ? numberValue(*c.value) : std::string(8, ' ');
  EXPECT_EQ(floatingDisplay(stored, c.width, c.numberFormat), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Values, FloatingDisplayTest,
    ::testing::Values(FloatingCase{"PiInFour", 3.14159, 4, 1, "3.14"}, FloatingCase{"PiInThree", 3.14159, 3, 1, "3.1"},
                      FloatingCase{"RoundsUp", 2.96, 3, 1, "3.0"}, FloatingCase{"CarryAddsADigit", 9.96, 3, 1, "10.0"},
                      FloatingCase{"WholeNumberKeepsLastDigits", 123456, 4, 1, "456."},
                      FloatingCase{"Blank", std::nullopt, 6, 1, "      "}, FloatingCase{"Fits", 1.5, 6, 1, "1.5   "},
                      FloatingCase{"Zero", 0, 3, 1, "0  "}, FloatingCase{"NoZeroBeforeThePoint", 0.5, 3, 1, ".5 "},
                      FloatingCase{"NegativeRoundsAway", -2.96, 4, 1, "-3.0"},
                      FloatingCase{"PointBeyondTheWidth", 12345.6, 3, 1, "346"},
                      FloatingCase{"LeadingZerosSurvive", 0.0096, 4, 1, ".010"},
                      FloatingCase{"DecimalComma", 3.14159, 4, 2, "3,14"}));

TEST(TextBlockToParagraphs, JoinsWrappedLinesAndKeepsHardBreaks) {
  // Two words of 3 and 5 letters with one trailing blank, a 5- and a 3-letter word, an
  // empty last line.
  std::string value = std::string("abc defgh ") + "ijklm nop " + std::string(10, ' ');
  EXPECT_EQ(textBlockToParagraphs(value, 10, 3), "abc defgh ijklm nop\r\r" + std::string(9, ' '));

  // "cd" would have fitted after "ab": the break was typed.
  EXPECT_EQ(textBlockToParagraphs(std::string("ab        ") + "cd ef     ", 10, 2),
            "ab\rcd ef     " + std::string(7, ' '));
  // A full line continues with a blank; the last line keeps its trailing blanks.
  EXPECT_EQ(textBlockToParagraphs(std::string("abcdefghij") + "kl        ", 10, 2), "abcdefghij kl        ");
  EXPECT_EQ(textBlockToParagraphs("", 4, 3), "\r\r\r         ");
  EXPECT_EQ(textBlockToParagraphs("abc", 0, 3), "");
}

}  // namespace
}  // namespace kl
