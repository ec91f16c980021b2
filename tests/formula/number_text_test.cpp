#include "main/formula/number_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "main/formula/expression.h"
#include "main/storage/decimal_digits.h"

namespace kl {
namespace {

TEST(NumberTextTest, WritesSixteenSignificantDigitsWithLeadingBlank) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {0, " 0"},
      {14, " 14"},
      {-6, "-6"},
      {0.5, " .5"},
      {-0.25, "-.25"},
      {17.5, " 17.5"},
      {0.1 + 0.2, " .3"},
      {1.0 / 3, " .3333333333333333"},
      {1e15, " 1000000000000000"},
      {1234567890123456.0, " 1234567890123456"},
      {1e16, " 1D+16"},
      {-1.5e20, "-1.5D+20"},
      {0.0001, " .0001"},
      {1e-16, " .0000000000000001"},
      {1.5e-16, " 1.5D-16"},
      {1e300 * 10, " 1D+301"},
  };
  for (const Case& c : cases) EXPECT_EQ(numberText(c.value), c.text) << c.value;
}

TEST(NumberTextTest, PlainDecimalCutsToFifteenCharacters) {
  EXPECT_EQ(plainDecimal(1.5e20), "150000000000000");
  EXPECT_TRUE(plainDecimalLosesMagnitude(1.5e20));
  EXPECT_EQ(plainDecimal(1.5e-16), ".00000000000000");
  EXPECT_FALSE(plainDecimalLosesMagnitude(1.5e-16));
  EXPECT_EQ(plainDecimal(-1.5e-10), "-.00000000015");
  EXPECT_EQ(plainDecimal(-1.2345678901234e-10), "-.0000000001234");
  EXPECT_EQ(plainDecimal(1.4142135623730951), "1.4142135623730");
  EXPECT_EQ(plainDecimal(-42), "-42");
  // The point beyond position 14: the 15 characters ending at the point remain.
  EXPECT_EQ(plainDecimal(316227766016837.9), "16227766016837.");
  EXPECT_TRUE(plainDecimalLosesMagnitude(316227766016837.9));
  EXPECT_FALSE(plainDecimalLosesMagnitude(12345678901234.56));
}

TEST(NumberTextTest, FormulaNumberTextHasNoBlankAndNoExponent) {
  EXPECT_EQ(formulaNumberText(12.5), "12.5");
  EXPECT_EQ(formulaNumberText(-3), "-3");
  EXPECT_EQ(formulaNumberText(2e-20), ".00000000000000");
}

// Whole numbers have a quick way to their text; it must give the digits every other
// number gets, up to and across the edge at 10^15 and for numbers just off a whole one.
TEST(NumberTextTest, WholeNumbersGetTheDigitsOfEveryOtherNumber) {
  auto general = [](double v, const char* sign) {
    return (v < 0 ? "-" : sign) + DecimalDigits::of(std::fabs(v)).plain();
  };
  std::vector<double> values = {1,
                                9,
                                10,
                                100,
                                120,
                                2147483648.0,
                                999999999999999.0,
                                1e15 - 0.5,
                                1e15,
                                1e15 + 2,
                                123456789012345.0,
                                4503599627370495.5,
                                1 + 1e-15,
                                0.999999999999999};
  for (double v = 3; v < 1e16; v *= 7.3) values.push_back(std::round(v));
  for (double v : values) {
    for (double signed_ : {v, -v}) {
      EXPECT_EQ(formulaNumberText(signed_), general(signed_, "")) << signed_;
      EXPECT_EQ(needsExponent(signed_), DecimalDigits::of(std::fabs(signed_)).plainWidth() > 16) << signed_;
      if (DecimalDigits::of(std::fabs(signed_)).plainWidth() <= 16) {
        EXPECT_EQ(numberText(signed_), general(signed_, " ")) << signed_;
      }
      EXPECT_EQ(numericValue(formulaNumberText(signed_)), std::strtod(formulaNumberText(signed_).c_str(), nullptr));
    }
  }
}

// Powers of two and ten with their neighbours, and random numbers, random decimals and
// running sums of decimals as loops make them, with their neighbours: the quick ways to
// number texts must agree with the general ones on all of them.
std::vector<double> edgeAndRandomNumbers() {
  std::vector<double> values = {1, 1e15, 0.1, 0.5, 9.999999999999999, 4503599627370496.0, 999999999999999.9};
  for (int p = -60; p <= 60; ++p) values.push_back(std::ldexp(1.0, p));
  for (int p = -20; p <= 20; ++p) values.push_back(std::pow(10.0, p));
  std::srand(23);
  double sum = 0;
  for (int i = 0; i < 20000; ++i) {
    uint64_t bits = (static_cast<uint64_t>(std::rand()) << 33) ^ (static_cast<uint64_t>(std::rand()) << 11) ^
                    static_cast<uint64_t>(std::rand());
    double random =
        std::ldexp(1.0 + static_cast<double>(bits % (1ull << 52)) / 4503599627370496.0, std::rand() % 110 - 55);
    double decimal = static_cast<double>(std::rand() % 10000000) / 100;
    sum += decimal;
    // A 17th digit of 5: the 16-digit rounding is closest to a tie.
    double tie = (static_cast<double>(bits % 9000000000000000ull + 1000000000000000ull) + 0.5) /
                 std::pow(10.0, std::rand() % 16);
    values.insert(values.end(), {random, decimal, sum, sum / 7, tie});
  }
  for (size_t i = 0, n = values.size(); i < n; ++i)
    values.insert(values.end(), {std::nextafter(values[i], 0.0), std::nextafter(values[i], 1e300)});
  return values;
}

// Numbers enter a formula as the value of their 16-digit text; most are that value
// already, which a quick test finds.
TEST(NumberTextTest, EnteredNumberIsTheValueOfItsSixteenDigitText) {
  auto byText = [](double v) -> std::optional<double> {
    if (v == 0 || !std::isfinite(v)) return 0.0;
    char text[40];
    std::snprintf(text, sizeof text, "%.15e", std::fabs(v));
    DecimalDigits d = DecimalDigits::of(std::fabs(v));
    if (d.plainWidth() > 16) return std::nullopt;
    double read = std::strtod(text, nullptr);
    return v < 0 ? -read : read;
  };
  for (double v : edgeAndRandomNumbers())
    for (double signed_ : {v, -v}) EXPECT_EQ(enteredNumber(signed_), byText(signed_)) << signed_;
}

// Number texts are written straight from the 16 digits; they are the texts of the digits.
TEST(NumberTextTest, NumberTextsAreThePlainFormsOfTheDigits) {
  for (double v : edgeAndRandomNumbers()) {
    for (double signed_ : {v, -v}) {
      DecimalDigits d = DecimalDigits::of(std::fabs(signed_));
      std::string sign = signed_ < 0 ? "-" : "";
      if (d.plainWidth() <= 16) {
        EXPECT_EQ(numberText(signed_), (signed_ < 0 ? "-" : " ") + d.plain()) << signed_;
        EXPECT_EQ(formulaNumberText(signed_), sign + d.plain()) << signed_;
      } else {
        EXPECT_NE(numberText(signed_).find('D'), std::string::npos) << signed_;
        EXPECT_EQ(formulaNumberText(signed_), plainDecimal(signed_)) << signed_;
      }
    }
  }
}

// A number variable takes a computed result as the value of its text, which the loops
// find mostly without writing the text: the same value, and the same overflow.
TEST(NumberTextTest, ComputedResultNumberIsTheValueOfTheResultText) {
  std::vector<double> values = edgeAndRandomNumbers();
  values.insert(values.end(), {-0.0, 1e-30, 123456789012345.6, 1e16, 9e307, 1e200, -1e200});
  for (double v : values) {
    for (double signed_ : {v, -v}) {
      std::optional<double> byText;
      try {
        byText = numericValue(computedResultText(signed_));
      } catch (const ArithmeticFailure&) {
      }
      if (byText) {
        EXPECT_EQ(computedResultNumber(signed_), *byText) << signed_;
        EXPECT_FALSE(std::signbit(computedResultNumber(signed_)) != std::signbit(*byText)) << signed_;
      } else {
        EXPECT_THROW(computedResultNumber(signed_), ArithmeticFailure) << signed_;
      }
    }
  }
}

// Short number texts are read as a quotient of their digits by a power of ten; it must be
// the nearest double, as strtod reads it, for texts of every length and position of the point.
TEST(NumberTextTest, NumericValueReadsNumberTextsAsTheNearestNumber) {
  for (double v : edgeAndRandomNumbers()) {
    std::vector<std::string> texts = {numberText(v), formulaNumberText(-v)};
    for (int decimals : {0, 2, 5, 9, 14}) {
      char text[400];
      std::snprintf(text, sizeof text, "%.*f", decimals, v);
      texts.push_back(text);
    }
    for (std::string& text : texts) {
      double value = numericValue(text);
      std::replace(text.begin(), text.end(), 'D', 'E');  // strtod's exponent letter
      EXPECT_EQ(value, std::strtod(text.c_str(), nullptr)) << text;
    }
  }
}

TEST(NumberTextTest, NumericValueReadsAsTheSystemAlwaysDid) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {
      {"12", 12},       {" 14", 14}, {"  -2.5", -2.5}, {" 1 2", 12}, {"-.5", -0.5},  {"1 2", 12},
      {"12abc", 12},    {"abc", 0},  {"", 0},          {"-", 0},     {".", 0},       {"1E3", 1000},
      {"2.5d-1", 0.25}, {"1E", 1},   {"+7", 7},        {"3-4", 3},   {"1.2.3", 1.2},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(numericValue(c.text), c.value) << c.text;
  EXPECT_TRUE(std::isinf(numericValue("1E400")));
}

TEST(NumberTextTest, RoundsHalvesToEven) {
  EXPECT_EQ(roundHalfEven(2.5), 2);
  EXPECT_EQ(roundHalfEven(3.5), 4);
  EXPECT_EQ(roundHalfEven(-2.5), -2);
  EXPECT_EQ(roundHalfEven(2.6), 3);
}

}  // namespace
}  // namespace kl
