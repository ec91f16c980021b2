/*
 * Checks how numbers are laid out for display and how typed numbers return to plain form. The last
 * argument picks the style: 1 groups thousands with commas and has a decimal point, 2 swaps the
 * two signs. Integers and fixed-point numbers are set to the right, floating-point numbers to the
 * left, and a missing number fills the width with blanks.
 */
#include "main/formula/number_display.h"

#include <gtest/gtest.h>

namespace kl {
namespace {

TEST(NumberDisplayTest, Integers) {
  EXPECT_EQ(formatInteger(-1234567, 10, 1), "-1,234,567");
  EXPECT_EQ(formatInteger(12345, 8, 1), "  12,345");
  EXPECT_EQ(formatInteger(12345, 8, 2), "  12.345");
  EXPECT_EQ(formatInteger(0.5, 4, 1), "   0");
  EXPECT_EQ(formatInteger(2.7, 4, 1), "   2");
  EXPECT_EQ(formatInteger(123, 3, 1), "123");
  // A number too wide loses characters on the left: 1,234,567 keeps its last five.
  EXPECT_EQ(formatInteger(1234567, 5, 1), "4,567");
  EXPECT_EQ(formatInteger(std::nullopt, 6, 1), "      ");
  EXPECT_EQ(formatInteger(1e20, 30, 1), "   100,000,000,000,000,000,000");
}

TEST(NumberDisplayTest, FixedPoint) {
  EXPECT_EQ(formatFixed(1234.567, 2, 10, 1), "  1,234.57");
  EXPECT_EQ(formatFixed(1234.567, 2, 10, 2), "  1.234,57");
  EXPECT_EQ(formatFixed(-1234.567, 2, 10, 1), " -1,234.57");
  EXPECT_EQ(formatFixed(12, 2, 8, 1), "   12.00");
  EXPECT_EQ(formatFixed(1.5, 3, 8, 1), "   1.500");
  EXPECT_EQ(formatFixed(0.5, 2, 6, 1), "   .50");
  EXPECT_EQ(formatFixed(9.996, 2, 8, 1), "   10.00");
  // With no decimals the place of the point stays as a blank at the end.
  EXPECT_EQ(formatFixed(1234.6, 0, 8, 1), "  1,235 ");
  EXPECT_EQ(formatFixed(1.234, 2, 6, 1), "  1.23");
  EXPECT_EQ(formatFixed(75539.18, 2, 10, 1), " 75,539.18") << "16 digits show 75539.17999999999";
  EXPECT_EQ(formatFixed(-0.995, 2, 6, 1), " -1.00");
  EXPECT_EQ(formatFixed(999.996, 2, 8, 1), "1,000.00");
  EXPECT_EQ(formatFixed(std::nullopt, 2, 6, 1), "      ");
}

TEST(NumberDisplayTest, FloatingPoint) {
  EXPECT_EQ(formatFloat(3.14159, 4, 1), "3.14");
  EXPECT_EQ(formatFloat(3.14159, 3, 1), "3.1");
  EXPECT_EQ(formatFloat(2.96, 3, 1), "3.0");
  // The carry comes after the decimals are chosen: width 3 leaves 9.96 one decimal, and 10.0 then
  // takes four characters.
  EXPECT_EQ(formatFloat(9.96, 3, 1), "10.0");
  EXPECT_EQ(formatFloat(123456, 4, 1), "456.");
  EXPECT_EQ(formatFloat(-3.16, 4, 1), "-3.2");
  EXPECT_EQ(formatFloat(0.996, 3, 1), "1.00");
  EXPECT_EQ(formatFloat(2.5, 6, 1), "2.5   ");
  EXPECT_EQ(formatFloat(2.5, 6, 2), "2,5   ");
  EXPECT_EQ(formatFloat(std::nullopt, 6, 1), "      ");
}

TEST(NumberDisplayTest, NormalisesTypedNumbers) {
  EXPECT_EQ(normaliseNumber("1,234.56", 1), "1234.56");
  EXPECT_EQ(normaliseNumber("1.234,56", 2), "1234.56");
  // Only the first comma becomes the decimal point; a second one stays.
  EXPECT_EQ(normaliseNumber("1.234,5,6", 2), "1234.5,6");
}

}  // namespace
}  // namespace kl
