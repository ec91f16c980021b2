/*
 * Runs formulas that call the built-in functions and compares the result text exactly, blanks
 * included. The fixture supplies a small set of fields, and expectAll evaluates a table of
 * formulas against them. Where a function depends on more than its arguments, the test first sets
 * lookups, the random seed or the date order on the shared bench. The message list is checked as
 * well, because some failures are reported there and others only in the result.
 */
#include <gtest/gtest.h>

#include <set>

#include "main/formula/formula_engine.h"
#include "tests/formula/formula_bench.h"

namespace kl {
namespace {

using testing::FormulaBench;

// Each test gets a new fixture, so lookups, settings and messages changed in one test do not reach
// the next. The kept field numbers let a test evaluate a formula as that field's own.
class FunctionsTest : public ::testing::Test {
 protected:
  FunctionsTest() {
    price = b.addField("Price", "FIXED POINT", "12.5");
    name = b.addField("Name", "TEXT", "jOHN o'neil-smith");
    empty = b.addField("Empty", "TEXT", "", 10);
    nothing = b.addField("Nothing", "INTEGER", "");
    b.addField("When", "DATE", "05/03/96");
    b.addField("At", "TIME", "12:34:56");
    b.addField("Qty", "INTEGER", "4");
    // VATon(100) takes the first rate and gives 17.5, VATon(100, 2) the second and gives 5. A rate
    // number of 9, past the end of the list, falls back to the first.
    b.settings().vatRates = {17.5, 5, 0, 0, 0};
  }
  FormulaBench b;
  int price = 0, name = 0, empty = 0, nothing = 0;
};

struct Case {
  const char* formula;
  const char* result;
};

// field is the formula's own field for all the cases; the formula is added to a failure so that
// the table row can be found.
void expectAll(FormulaBench& b, std::initializer_list<Case> cases, int field = 0) {
  for (const Case& c : cases) EXPECT_EQ(b.eval(c.formula, field), c.result) << c.formula;
}

TEST_F(FunctionsTest, IfEvaluatesOnlyWhatItNeeds) {
  // Conditions and values come in pairs, and a last argument without a partner is the value when
  // no condition holds: with 1=2 and 1=2 both false, the fifth argument 3 is the result. The
  // computed 2+3 has a blank where a minus sign would stand, while the plain 5 has none.
  expectAll(b, {
                   {"If(1=2, \"a\", \"b\")", "b"},
                   {"If(1=1, 5)", "5"},
                   {"If(1, \"a\", \"b\")", "b"},  // a condition of 1 is not true
                   {"If(Qty>3, \"many\", \"few\")", "many"},
                   {"If(1=2, 1, 1=1, 2, 3)", "2"},
                   {"If(1=2, 1, 1=2, 2, 3)", "3"},
                   {"If(1=1, abc)", "ABC"},
                   {"If(1=1, 2+3)", " 5"},
                   {"If(1=1, 1, 1E300*1E300=1, 2)", "1"},
               });
  // 1E300*1E300 is too large for a double, so the empty list shows that this condition was not
  // worked out once 1=1 had chosen its value.
  EXPECT_TRUE(b.messages.shown.empty());
  // No true condition keeps the field's current value.
  EXPECT_EQ(b.eval("If(1=2, \"a\")", name), "jOHN o'neil-smith");
  EXPECT_EQ(b.eval("If(1=2, \"a\")", price), "12.5");
  // The current value of an empty field comes back as one blank, not as an empty string.
  EXPECT_EQ(b.eval("If(1=2, \"a\")", empty), " ");
}

TEST_F(FunctionsTest, IfCarriesTheCommandTailOfItsValue) {
  using Parts = FormulaBench::MessageParts;
  EXPECT_EQ(b.messageParts("If(1=1, \"yes\"[BEEP ok], \"no\")"), Parts("yes", true, " ok"));
  // The command belongs to the value it follows: when the other value is chosen, neither the beep
  // nor the message remains.
  EXPECT_EQ(b.messageParts("If(1=2, \"yes\"[BEEP ok], \"no\")"), Parts("no", false, "-"));
  // An empty value with a command keeps the field and still beeps.
  EXPECT_EQ(b.messageParts("If(Qty=4, [BEEP Four])", price), Parts("12.5", true, " Four"));
}

TEST_F(FunctionsTest, DefaultJointextAndLookup) {
  // Default gives its argument only while the formula's own field is empty; Price below keeps its
  // 12.5.
  EXPECT_EQ(b.eval("Default(5)", nothing), "5");
  EXPECT_EQ(b.eval("Default(5)", price), "12.5");
  EXPECT_EQ(b.eval("Default(\"x\")", name), "jOHN o'neil-smith");
  // Formulas count both lists and entries from 1, so Lookup(1, 1) is Smith and Lookup(2, 1) is 42.
  // An empty entry, a list that does not exist and a missing second argument all give one blank.
  b.engine().lookups = {{"Smith", ""}, {"42"}};
  expectAll(b, {
                   {"Jointext(\"a\", BLANK, \"b\")", "ab"},
                   {"Jointext(Name, \" x\", Empty)", "jOHN o'neil-smith x"},
                   {"Jointext(1+1, \"a\")", " 2a"},
                   {"Lookup(1, 1)", "Smith"},
                   {"Lookup(1, 2)", " "},
                   {"Lookup(2, 1)+1", " 43"},
                   {"Lookup(1)", " "},
                   {"Lookup(9, 9)", " "},
               });
}

TEST_F(FunctionsTest, RoundingWorksOnTheNumberText) {
  // Halves go away from zero in Round, so -2.5 becomes -3. Rounddown goes to the lower number and
  // Roundup to the higher, which takes -2.1 to -2. Negative places round to the left of the point:
  // 1234 with -2 gives 1200. Text that is no number comes back unchanged.
  expectAll(b, {
                   {"Round(2.5)", "3"},
                   {"Round(-2.5)", "-3"},
                   {"Round(2.449, 1)", "2.4"},
                   {"Round(2.45, 1)", "2.5"},
                   {"Round(1234, -2)", "1200"},
                   {"Round(1/3, 2)", ".33"},
                   {"Round(Price)", "13"},
                   {"Round(7)", "7"},
                   {"Round(\"abc\")", "abc"},
                   {"Rounddown(-2.5)", "-3"},
                   {"Rounddown(2.7)", "2"},
                   {"Roundup(2.1)", "3"},
                   {"Roundup(-2.1)", "-2"},
               });
}

TEST_F(FunctionsTest, Arithmetic) {
  // Long results are cut, not rounded: Sqrt(2) ends in 730 where rounding would give 731. Angles
  // are in degrees. Mod takes the sign of its first argument, so Mod(-7, 3) is -1, and gives whole
  // numbers: Mod(7.6, 3) is 2, not 1.6. The second argument of Retail is a margin on the selling
  // price: 50 / (1 - 0.20) = 62.5.
  expectAll(b, {
                   {"Abs(0-3.5)", "3.5"},
                   {"Mod(7, 0)", "Error"},
                   {"Mod(-7, 3)", "-1"},
                   {"Mod(7, 3)", "1"},
                   {"Mod(7.6, 3)", "2"},
                   {"Mod(\"7\", \"3\")", "1"},
                   {"Mod(7)", " "},
                   {"Random(30002, 1)", "Error"},
                   {"Random(0-1, 5)", "Error"},
                   {"Log10(100)", "2"},
                   {"Log10(0)", "0"},
                   {"Log(1)", "0"},
                   {"Sqrt(16)", "4"},
                   {"Sqrt(2)", "1.4142135623730"},
                   {"Sqrt(0-4)", "0"},
                   {"Atan(1)", "45.000000000000"},
                   {"Sin(30)", ".5"},
                   {"Cos(60)", ".49999999999999"},
                   {"Tan(45)", "1"},
                   {"Deg_Rad(180)", "3.1415926535897"},
                   {"Rad_Deg(1)", "57.295779513082"},
                   {"Exp(0)", "1"},
                   {"Exp(1)", "2.7182818284590"},
                   {"Exp(710)", "0"},
                   {"VATon(100)", " 17.5"},
                   {"VATin(117.5)", " 17.5"},
                   {"PlusVAT(100)", " 117.5"},
                   {"MinusVAT(117.5)", " 100"},
                   {"VATon(100, 2)", " 5"},
                   {"VATon(100, 9)", " 17.5"},
                   {"Retail(50, 20)", " 62.5"},
                   {"Retail(50)", "0"},
                   {"Retail(50, 60)", "0"},
               });
  // Arguments outside a function's domain, as in Sqrt(0-4) or Mod(7, 0), show only in the result
  // as 0 or Error and send no message.
  EXPECT_TRUE(b.messages.shown.empty());
  // Results whose digits would not fit are overflows, not cut numbers: the call gives 0
  // and the formula goes on with it.
  EXPECT_EQ(b.eval("Exp(50)"), "0");
  EXPECT_EQ(b.eval("Exp(50)+1"), " 1");
  // The list was empty before the two Exp(50) formulas and is only ever added to, so all four
  // messages come from them.
  EXPECT_EQ(b.messages.shown.size(), 4u);
}

TEST_F(FunctionsTest, RandomCoversItsRange) {
  b.engine().seedRandom(7);
  std::string internal = b.translate("Random(5, 1)");
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) seen.insert(b.engine().evaluateFormula(internal, 0).text);
  // Both ends belong to the range, and the larger is given first. With 200 even draws from five
  // values a missing one is next to impossible by chance, and the exact comparison also catches a
  // value outside the range.
  EXPECT_EQ(seen, (std::set<std::string>{"1", "2", "3", "4", "5"}));
}

TEST_F(FunctionsTest, DatesAndTimes) {
  // Dates are day numbers with 1 January 1981 as day 1: the 15 years to the end of 1995 have 5478
  // days, and 5 March 1996 is day 65 of its year, which makes 5543. Times are seconds since
  // midnight: 12 * 3600 + 34 * 60 + 56 = 45296. Weekdays count from Monday as 1.
  expectAll(b, {
                   {"Makedate(5, 3, 96)", " 5543"},
                   {"Makedate(\"05\", \"03\", \"96\")", " 5543"},
                   {"Makedate(31, 4, 96)", " "},  // "Blank", which the result reads as BLANK
                   {"Makedate(31, 4, 96)+1", " 1"},
                   {"Makedate(5, 3)", " "},
                   {"Maketime(12, 34, 56)", " 45296"},
                   {"Maketime(25, 0, 0)", " "},
                   {"Year(When)", "96"},
                   {"Month(When)", "03"},
                   {"Month(BLANK)", " "},
                   {"Dayofweek(When)", " 2"},
                   {"Dayofmonth(When)", "05"},
                   {"Dayofyear(When)", " 65"},
                   {"Spellday(0)", "Error"},
                   {"Spellday(2)", "Tuesday"},
                   {"Spellday(8)", "Error"},
                   {"Spellday(BLANK)", " "},
                   {"Spellmonth(3)", "March"},
                   {"Spellmonth(13)", "Error"},
                   {"Datetext(1)", "1st January 1981"},
                   {"Datetext(When)", "5th March 1996"},
                   {"Datetext(36525)", "31st December 2080"},
                   {"Datetext(Makedate(22, 2, 0))", "22nd February 2000"},
                   {"Datetext(0)", "Error"},
                   {"Hours(At)", "12"},
                   {"Minutes(At)", "34"},
                   {"Seconds(At)", "56"},
                   {"Timeampm(At)", "  12.34 pm"},
                   {"Timeampm(90000)", "Error"},
                   {"Hours(BLANK)", " "},
               });
  // The order changes how Makedate reads its arguments and how Datetext writes a date. When was
  // stored under the earlier setting, so its month is still 03 and its day 05.
  b.settings().dateOrder = "US";
  expectAll(b, {
                   {"Makedate(3, 5, 96)", " 5543"},
                   {"Month(When)", "03"},
                   {"Dayofmonth(When)", "05"},
                   {"Datetext(When)", "March 5th 1996"},
               });
}

TEST_F(FunctionsTest, Texts) {
  // Positions count from 1, and Intext ignores case. Stringof repeats just the first character of
  // its text. Proper starts a new word after a blank or a full stop but not after an apostrophe or
  // hyphen. Zeropad takes the digits before and after the point, and longer decimals are kept, as
  // in 01.234. Reverse replaces each byte by 255 minus its value and leaves the order alone: 0x41
  // becomes 0xBE.
  expectAll(b, {
                   {"Upper(\"abc\")", "ABC"},
                   {"Upper(BLANK)", " "},
                   {"Lower(\"ABC\")", "abc"},
                   {"Proper(Name)", "John O'neil-smith"},
                   {"Proper(\"hello world.foo\")", "Hello World.Foo"},
                   {"Lefttext(\"abcdef\", 3)", "abc"},
                   {"Lefttext(\"abc\", 0-1)", ""},
                   {"Lefttext(\"abc\")", " "},
                   {"Lefttext(BLANK, 2)", " "},
                   {"Righttext(\"abcdef\", 2)", "ef"},
                   {"Midtext(\"abcdef\", 2, 3)", "bcd"},
                   {"Midtext(\"abc\", 0, 1)", " "},
                   {"Midtext(\"abc\", 5, 1)", ""},
                   {"Lengthtext(\"abcd\")", " 4"},
                   {"Lengthtext(BLANK)", " 0"},
                   {"Lengthtext(Name)", " 17"},
                   {"Intext(\"Hello\", \"LL\")", " 3"},
                   {"Intext(\"Hello\", \"z\")", " 0"},
                   {"Stringof(3, \"ab\")", "aaa"},
                   {"Stringof(3, 12)", " "},
                   {"Stringof(3, 5)", "555"},
                   {"Stringof(0, \"a\")", " "},
                   {"Chr$(65)", "A"},
                   {"Chr$(256)", "Error"},
                   // A quote made by a function is text, not the end of one.
                   {"Jointext(\"say \", Chr$(34), \"hi\", Chr$(34))", "say \"hi\""},
                   {"Lengthtext(Jointext(Chr$(34), \",\"))", " 2"},
                   {"Zeropad(\"12.5\", 4, 2)", "0012.50"},
                   {"Zeropad(12.5, 4, 2)", "0012.50"},
                   {"Zeropad(\"7\", 3, 0)", "007"},
                   {"Zeropad(\"1.234\", 2, 1)", "01.234"},
                   {"Zeropad(\"5\", 2)", "0"},
                   {"Zeropad(BLANK, 2, 2)", " "},
                   {"Zeropad(\"5\", 81, 0)", " "},
                   {"Spacepad(\"ab\", 5)", "ab   "},
                   {"Spacepad(\"ab\")", "ab"},
                   {"Spacepad(\"ab\", 81)", "ab"},
                   {"Reverse(\"AB\")", "\xBE\xBD"},
               });
}

TEST_F(FunctionsTest, UnknownFunctionNumbersReturnTheirArguments) {
  // The argument text comes back whole, with its comma, rather than split into arguments.
  EXPECT_EQ(b.engine().callFunction(60, "abc,1", 0), "abc,1");
  EXPECT_EQ(b.engine().callFunction(0, "x", 0), "x");
}

}  // namespace
}  // namespace kl
