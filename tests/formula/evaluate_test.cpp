/*
 * Checks the formula engine on single formulas: operators, texts, fields, system values, control
 * commands, overflow and unbalanced brackets. The bench translates and evaluates a formula and
 * records the messages that a screen would show; the result is a text with a failed flag and a
 * control outcome. Two further tests compare separate ways to the same answer: the check of a
 * computed number against the writing of its text, and evaluation on plain numbers against the
 * text engine.
 */
#include "main/formula/formula_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>

#include "main/formula/expression.h"
#include "main/formula/number_text.h"
#include "tests/formula/formula_bench.h"

namespace kl {
namespace {

using testing::FormulaBench;

// A form with one field of each kind the cases need.
class EvaluateTest : public ::testing::Test {
 protected:
  EvaluateTest() {
    // The first three names share the word Price, so a formula with "Unit Price" must not be taken
    // to read Price. Price is also field 1, which the overflow test passes by number.
    b.addField("Price", "FIXED POINT", "12.5");
    b.addField("Unit Price", "FIXED POINT", "3");
    b.addField("Total Price", "FIXED POINT", "100");
    name = b.addField("Name", "TEXT", "jOHN o'neil-smith");
    saying = b.addField("Saying", "TEXT", "He said \"hi\" twice", 30);
    b.addField("Empty", "TEXT", "", 10);
    b.addField("Nothing", "INTEGER", "");
    b.addField("When", "DATE", "05/03/96");
    b.addField("At", "TIME", "12:34:56");
    qty = b.addField("Qty", "INTEGER", "4");
    b.addField("Code", "TEXT", "12", 5);
  }
  FormulaBench b;
  int name = 0, saying = 0, qty = 0;
};

struct Case {
  const char* formula;
  const char* result;
};

TEST_F(EvaluateTest, OperatorsLevelsAndOperands) {
  // A computed result that is not negative has a blank where the sign would go, while a lone
  // operand such as 5 or PI comes back without one. True is -1 and false 0, and AND, OR and XOR
  // work on bits, so 3 AND 5 is 1. Powers group from the left, (2^3)^2 = 64, and a leading minus
  // applies after them, so -2^2 is -4. In 1>2=0 the comparison gives 0 first, and 0=0 is then
  // true.
  const Case cases[] = {
      {"2+3*4", " 14"},
      {"2^3^2", " 64"},
      {"-2^2", "-4"},
      {"2*-3", "-6"},
      {"--3", "-3"},
      {"10/0", " 0"},
      {"10/BLANK", " 10"},
      {"10/Nothing", " 10"},
      {"10/Empty", " 10"},
      {"10*BLANK", " 0"},
      {"7/2", " 3.5"},
      {".1+.2", " .3"},
      {"2 + 2", " 4"},
      {"1>2=0", "-1"},
      {"(2+3)*4", " 20"},
      {"10-(2-5)", " 13"},
      {"2^(0-1)", " .5"},
      // A bracket's negative result becomes a sign, which level 2 applies after powers.
      {"2*(0-3)^2", "-18"},
      {"3 AND 5", " 1"},
      {"3 OR 4", " 7"},
      {"3 XOR 1", " 2"},
      {"0 EQV 0", "-1"},
      {"0 IMP 5", "-1"},
      {"1=1 AND 2=2", "-1"},
      {"2>=2", "-1"},
      {"2=>3", " 0"},
      {"2<=2", "-1"},
      {"2<>3", "-1"},
      {"2><2", " 0"},
      {"10%+1", " 11"},
      {"PI", "3.14159265358979"},
      {"5", "5"},
      {"-5", "-5"},
  };
  for (const Case& c : cases) {
    FormulaResult r = b.evaluate(c.formula);
    EXPECT_EQ(r.text, c.result) << c.formula;
    EXPECT_FALSE(r.failed) << c.formula;
  }
  // Dividing by zero is among the cases above: it gives 0 without a message and without counting
  // as a failure.
  EXPECT_TRUE(b.messages.shown.empty());
}

TEST_F(EvaluateTest, TextsAndComparisons) {
  // Texts compare without regard to case, and a shorter text comes before a longer one that starts
  // with it. In arithmetic a text counts as the number it holds, or as 0 if it holds none: "12"+1
  // is 13 and "abc"+1 is 1. A blank result, even from an empty formula, is a single blank.
  const Case cases[] = {
      {"\"abc\"=\"ABC\"", "-1"},
      {"\"b\">\"a\"", "-1"},
      {"5>\"a\"", " 0"},
      {"\"a\"<\"b\"", "-1"},
      {"\"ab\"<\"abc\"", "-1"},
      {"BLANK<\"a\"", "-1"},
      {"Empty=BLANK", "-1"},
      {"\"12\"+1", " 13"},
      {"Code+1", " 13"},
      {"\"abc\"+1", " 1"},
      {"\"abc\"", "abc"},
      {"\"BLANK\"", " "},
      {"blank", " "},
      {"", " "},
  };
  for (const Case& c : cases) EXPECT_EQ(b.eval(c.formula), c.result) << c.formula;
}

TEST_F(EvaluateTest, FieldsAndSystemValues) {
  b.system.state.globalNumber = 2.5;
  // Dates and times come out as numbers. 5 March 1996 is 15 * 365 + 3 leap days + 31 + 29 + 5 =
  // 5543, and the system clock's 15:45:30 is 56730 seconds.
  const Case cases[] = {
      {"Total Price-Price", " 87.5"},
      {"unit price*qty", " 12"},
      {"Price", "12.5"},
      {"Name", "jOHN o'neil-smith"},
      {"Saying", "He said \"hi\" twice"},
      {"Empty", " "},
      {"Nothing", " "},
      {"When", "5543"},
      {"At", "45296"},
      {"System Date", "5543"},
      {"SYSTEM TIME", "56730"},
      {"Terminal Number", "1"},
      {"Global Number*2", " 5"},
  };
  for (const Case& c : cases) EXPECT_EQ(b.eval(c.formula), c.result) << c.formula;
  EXPECT_EQ(b.eval("Saying", saying), "He said \"hi\" twice");
  // Quotes at either end of a value keep the formula's quotes balanced too.
  b.setValue(saying, "\"Hello,\" he said \"hi\"");
  EXPECT_EQ(b.eval("Upper(Saying)", saying), "\"HELLO,\" HE SAID \"HI\"");
  EXPECT_EQ(b.eval("Jointext(Saying, \"!\")", saying), "\"Hello,\" he said \"hi\"!");
  // The 21 characters include the four quotes, but not the padding that fills the field to 30.
  EXPECT_EQ(b.eval("Lengthtext(Saying)"), " 21");
}

TEST_F(EvaluateTest, OverflowShowsBothMessagesAndGivesZero) {
  FormulaResult overflow = b.evaluate("1E300*1E300", 1);
  EXPECT_EQ(overflow.text, "0");
  ASSERT_EQ(b.messages.shown.size(), 2u);
  // The message names the field passed to evaluate, in capitals; with no field it says "- Code
  // Line -" instead, as checked further down.
  EXPECT_EQ(b.messages.shown[0].text, "The derived value of \"PRICE\" is outside the system limits.");
  EXPECT_EQ(b.messages.shown[0].milliseconds, 2000);
  EXPECT_TRUE(b.messages.shown[0].beepFirst);
  EXPECT_EQ(b.messages.shown[1].text, "The field value is now zero.");
  EXPECT_EQ(b.messages.shown[1].milliseconds, 1000);
  EXPECT_TRUE(b.messages.shown[1].beepFirst);
  EXPECT_TRUE(overflow.failed);

  b.messages.shown.clear();
  // No double overflows here: the product is about 9.9E17, but that is too long for a plain
  // number, and so is the lone number below.
  EXPECT_EQ(b.eval("99999999*99999999*99"), "0");
  EXPECT_EQ(b.eval("12345678901234567890"), "0");
  // Below the smallest plain decimal the result counts as an overflow too.
  EXPECT_EQ(b.eval(".1+.2-.3"), "0");
  // Three formulas have failed since the list was cleared, with two messages each.
  ASSERT_EQ(b.messages.shown.size(), 6u);
  EXPECT_EQ(b.messages.shown[0].text, "The derived value of \"- Code Line -\" is outside the system limits.");
  // A text field's formula returns a lone operand without the checks.
  EXPECT_EQ(b.eval("12345678901234567890", name), "12345678901234567890");
  // The largest plain results are not overflows.
  EXPECT_EQ(b.eval("999999999999999+1"), " 1000000000000000");
}

TEST_F(EvaluateTest, FailureInsideABracketZeroesOnlyThatBracket) {
  // The bracket is worked out before If chooses, so 10^400 shows its messages and marks the result
  // as failed although the condition is false and the answer is 5.
  FormulaResult r = b.evaluate("If(1=2,(10^400),5)", qty);
  EXPECT_EQ(r.text, "5");
  ASSERT_EQ(b.messages.shown.size(), 2u);
  EXPECT_EQ(b.messages.shown[0].text, "The derived value of \"QTY\" is outside the system limits.");
  EXPECT_TRUE(r.failed);
  // The failing bracket gives 0 to the expression around it.
  EXPECT_EQ(b.eval("(10^400)+7", qty), " 7");
}

TEST_F(EvaluateTest, OtherArithmeticErrorsGiveZeroSilently) {
  // The quotes make the minus part of the operand. Without them the sign would be applied after
  // the power, as in -2^2, and there would be no root of a negative number to fail on.
  for (const char* formula : {"\"-8\"^.5", "0^(0-1)"}) {
    FormulaResult r = b.evaluate(formula);
    EXPECT_EQ(r.text, "0") << formula;
    EXPECT_TRUE(r.failed) << formula;
  }
  EXPECT_TRUE(b.messages.shown.empty());
}

TEST_F(EvaluateTest, ControlCommands) {
  using Parts = FormulaBench::MessageParts;
  // The parts are the result, the beep and the message. A formula without any command gives "-" as
  // its message, which tells it apart from a command with an empty one.
  EXPECT_EQ(b.messageParts("[BEEP]"), Parts("", true, ""));
  EXPECT_EQ(b.messageParts("Price*2[Too much]"), Parts(" 25", false, "Too much"));
  EXPECT_EQ(b.messageParts("Price*2"), Parts(" 25", false, "-"));

  ControlOutcome o = b.evaluate("[beep Check this CURSOR name]").control;
  EXPECT_TRUE(o.beep);
  // The message is what is left once the commands are taken out, with the blanks around it kept.
  EXPECT_EQ(o.message, " Check this ");
  EXPECT_EQ(o.cursorField, name);
  EXPECT_EQ(b.evaluate("[CURSOR nowhere]").control.cursorField, 0);

  EXPECT_TRUE(b.evaluate("[RUN]").control.run);
  EXPECT_TRUE(b.evaluate("[clearfields]").control.clearFields);
  // Capitalising cuts at quotes and brackets alike, so a quote inside a command is
  // capitalised.
  EXPECT_EQ(b.evaluate("[DISABLE \"Save\" now]").control.disableText, "SAVE");
  EXPECT_EQ(b.evaluate("[DELAY 500]").control.delay, 500);
  EXPECT_TRUE(b.messages.shown.empty());

  for (const char* bad : {"[DELAY 0]", "[DELAY 40000]"}) {
    b.messages.shown.clear();
    // A delay outside the limits is replaced by 1000 milliseconds and reported in a single
    // message.
    EXPECT_EQ(b.evaluate(bad).control.delay, 1000) << bad;
    ASSERT_EQ(b.messages.shown.size(), 1u);
    EXPECT_EQ(b.messages.shown[0].text, "The delay time in \"- Code Line -\" is outside system limits OK!");
  }
  // Brackets inside a message are part of the text.
  EXPECT_EQ(b.evaluate("[Total (net)]").control.message, "Total (net)");
}

TEST_F(EvaluateTest, UnbalancedBracketsStopResolution) {
  // The rest is evaluated as it stands: "(2" and "3)" are text operands.
  EXPECT_EQ(b.eval("(2+3"), " 3");
  EXPECT_EQ(b.eval("2+3)"), " 2");
  // The inner bracket is resolved and the outer one stays as text. The literal is split so that
  // the 2 does not become part of the octal escape, and the length of 4 carries it past the zero
  // bytes.
  EXPECT_EQ(b.eval("((2)"), std::string("(\0\0"
                                        "2",
                                        4));
}

// The check without the text fails exactly where writing the text fails.
TEST(ComputedResultTest, CheckFailsWhereTheTextFails) {
  // The values crowd around the lengths at which a plain number stops fitting, at both the large
  // and the small end, with infinity and a value that is not a number to finish.
  const double values[] = {0,
                           -0.0,
                           1,
                           -42,
                           1e14,
                           999999999999999.0,
                           1e15,
                           12345678901234.5,
                           123456789012345.6,
                           1e16,
                           -1.5e20,
                           1e300,
                           1e-16,
                           1.5e-16,
                           2e-20,
                           -3e-30,
                           std::numeric_limits<double>::infinity(),
                           std::nan("")};
  for (double v : values) {
    // Tells whether the call throws ArithmeticFailure. Any other exception is let through and
    // fails the test.
    auto fails = [](auto f) {
      try {
        f();
        return false;
      } catch (const ArithmeticFailure&) {
        return true;
      }
    };
    EXPECT_EQ(fails([v] { checkComputedResult(v); }), fails([v] { computedResultText(v); })) << v;
  }
}

// Formulas of operators and pure number functions on number fields are evaluated
// without the texts; wrapped in a bracket the same formula goes through the text engine,
// and both must agree on every value: long and tiny numbers, negatives, zeros, blanks,
// overflow, a divisor of zero, failures inside a function.
TEST(PreparedFormulaTest, AgreesWithTheTextEngine) {
  FormulaBench b;
  int x = b.addField("X", "FLOATING PT", "1");
  int y = b.addField("Y", "FLOATING PT", "2");
  int t = b.addField("T", "TEXT", "a");
  const char* formulas[] = {"X",
                            "T",
                            "X+Y",
                            "X-Y*3",
                            "X/Y",
                            "X*Y-1.5",
                            "X/Y+X*Y",
                            "Y-X-X",
                            "X*Y*Y*Y",
                            "2.5+X",
                            "X^2",
                            "X^Y+1",
                            "X=Y",
                            "X<Y",
                            "X>=Y*2",
                            "X<>Y",
                            "X<=0",
                            "X>Y=0",
                            "X=Y AND Y>0",
                            "X>0 OR Y<0",
                            "Mod(X,10)=0",
                            "Mod(X,Y)",
                            "Mod(X+Y,7)-1",
                            "Abs(X)",
                            "Abs(X-Y)*2",
                            "Abs(Mod(X,3))",
                            "Round(X,2)+Y",
                            "Rounddown(X)",
                            "Roundup(X/Y,1)",
                            "Round(X*Y)^2"};
  // A formula that could not be prepared would take the text engine both times, and the comparison
  // below would then prove nothing.
  for (const char* formula : formulas)
    EXPECT_TRUE(PreparedFormula::of(b.translate(formula), b.engine().characters())) << formula << " is not prepared";
  const char* fixed[] = {"",
                         "0",
                         "-0",
                         "1",
                         "-1",
                         "10",
                         "-7",
                         "2.5",
                         "-2.5",
                         "2147483647",
                         "2147483648",
                         "12345678901234567",
                         "1E-20",
                         "-3.3E15",
                         "9E307",
                         "1E200",
                         ".1",
                         "123456789012.345678",
                         "99999999999999.99"};
  // The fixed seed makes a run repeatable, so a failure can be looked into with the same values.
  std::mt19937 random(23);
  // The first 19 values come from the list. After that every third is a whole number from -100 to
  // 99, and the others run from about 1E-18 to 1E18 with either sign, written with the 17 digits
  // that keep a double exact. These are drawn anew at each call, so the same k does not give the
  // same text twice.
  auto typed = [&](int k) -> std::string {
    if (k < static_cast<int>(std::size(fixed))) return fixed[k];
    char text[40];
    if (k % 3 == 0) return std::to_string(static_cast<int>(random() % 200) - 100);  // whole numbers meet Mod's cases
    double magnitude = std::pow(10.0, std::uniform_real_distribution<double>(-18, 18)(random));
    std::snprintf(text, sizeof text, "%.17g", random() % 2 ? magnitude : -magnitude);
    return text;
  };
  // T changes only the formula that consists of T alone. Its texts try brackets, quotes, numbers
  // and words that a formula could take for something else.
  const char* texts[] = {"",   "word",  "BLANK", "blank", "  two words ", "a[b]", "say \"hi\"", "o'neil",
                         "12", "1E999", "-5",    "3%",    "(1+2)",        "x,y",  "\x7F",       "+"};
  int n = static_cast<int>(std::size(fixed)) + 300;
  for (int i = 0; i < n; ++i) {
    // With n = 319, which shares no factor with 7, the second index meets each value of k once. So
    // Y also gets each fixed value, blank and zero among them, as a divisor. The first pair is k =
    // 0 and 3: X blank and Y 1.
    std::string a = typed(i), c = typed((i * 7 + 3) % n);
    b.setValue(x, a);
    b.setValue(y, c);
    b.setValue(t, texts[static_cast<size_t>(i) % std::size(texts)]);
    for (const char* formula : formulas) {
      b.messages.shown.clear();
      FormulaResult fast = b.evaluate(formula);
      // Copied before the list is cleared, because the second evaluation records its messages in
      // the same place.
      std::vector<TimedMessage> fastMessages = b.messages.shown;
      b.messages.shown.clear();
      FormulaResult text = b.evaluate("(" + std::string(formula) + ")");
      std::string values = " X=" + a + " Y=" + c + " T=" + texts[static_cast<size_t>(i) % std::size(texts)];
      EXPECT_EQ(fast.text, text.text) << formula << values;
      EXPECT_EQ(fast.failed, text.failed) << formula << values;
      // Only the number of messages is compared, not their wording.
      EXPECT_EQ(fastMessages.size(), b.messages.shown.size()) << formula << values;
      // A number variable or a condition takes the result as the value of its text.
      if (std::optional<double> number = b.engine().numberResult(b.translate(formula), 0)) {
        EXPECT_EQ(*number, numericValue(fast.text)) << formula << values;
      }
    }
  }
}

}  // namespace
}  // namespace kl
