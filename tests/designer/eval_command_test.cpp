/*
 * Runs single formulas through runEval and compares the exact line of JSON, the error text and the
 * exit status. Each test passes its arguments through eval, which gathers the three results, and
 * most build the expected line with answer. Fields, dates, VAT rates and number formats come in as
 * options before the formula, so no test needs a form or a directory. A formula that overflows
 * still succeeds with status 0 and reports the trouble beside the answer, while arguments that
 * cannot be used give status 2 and no answer.
 */
#include "tools/kldesign/eval_command.h"

#include <gtest/gtest.h>

namespace kl::design {
namespace {

struct EvalRun {
  int status;
  std::string out, err;
};

EvalRun eval(const std::vector<std::string>& args) {
  EvalRun r;
  r.status = runEval(args, r.out, r.err);
  return r;
}

// The result must be given already escaped for JSON. A non-empty rest replaces the whole control
// outcome, so a test that expects one changed value has to spell out all of them.
std::string answer(const std::string& result, int error = 0, const std::string& rest = "") {
  std::string outcome = rest.empty()
                            ? "\"beep\": false, \"message\": \"\", \"cursor\": 0, \"delay\": 0, \"disable\": \"\", "
                              "\"run\": false, \"clearfields\": false"
                            : rest;
  return "{\"result\": \"" + result + "\", \"error\": " + std::to_string(error) + ", " + outcome + "}\n";
}

TEST(EvalCommandTest, AnswersWithOneLineOfJson) {
  // Positive numbers come with a leading space, the place of the sign; negative ones start with
  // the minus.
  EXPECT_EQ(eval({"2+3*4"}).out, answer(" 14"));
  // 2 * 4 + 12.5 = 20.5. The name Unit Price contains the name Price and must be taken as a whole.
  EXPECT_EQ(eval({"--field", "Price:FIXED POINT:8:2=12.5", "--field", "Unit Price:fixed point=2", "--field",
                  "Qty:INTEGER=4", "Unit Price*Qty+Price"})
                .out,
            answer(" 20.5"));
  EXPECT_EQ(eval({"--field", "Name:TEXT:30=He said \"hi\"", "Name"}).out, answer("He said \\\"hi\\\""));
  // With two digits the year 80 means 2080, and the US order puts the month first.
  EXPECT_EQ(eval({"--field", "When:DATE=12/31/80", "--date-order", "US", "Datetext(When)"}).out,
            answer("December 31st 2080"));
  EXPECT_EQ(eval({"--vat", "17.5,5", "VATon(100, 2)"}).out, answer(" 5"));
  EXPECT_EQ(eval({"--global", "3", "GLOBAL NUMBER * 2"}).out, answer(" 6"));
  // A blank divisor leaves the 10 as it is and raises no error.
  EXPECT_EQ(eval({"--field", "N:INTEGER=BLANK", "10/N"}).out, answer(" 10"));
  // In number format 2 the point separates thousands and the comma the decimals.
  EXPECT_EQ(eval({"--number-format", "2", "--field", "N:FLOATING PT=1.234,5", "N"}).out, answer("1234.5"));
  // Each byte is complemented: A is 41 hex and gives BE, B is 42 and gives BD, which code page 437
  // shows as these two box characters.
  EXPECT_EQ(eval({"Reverse(\"AB\")"}).out, answer("╛╜"));
  EXPECT_EQ(eval({"Chr$(1)"}).out, answer("\\u0001"));
  // "--" ends the options, so a formula may start with "-".
  EXPECT_EQ(eval({"--", "--5"}).out, answer("-5"));
  EXPECT_EQ(eval({"--global", "2", "--", "-2*GLOBAL NUMBER"}).out, answer("-4"));
}

TEST(EvalCommandTest, ReportsTheControlOutcome) {
  // The message is all the text between the two commands, with its surrounding spaces. The cursor
  // is given as the field's number, and name finds the field Name whatever the case.
  EXPECT_EQ(eval({"--field", "Name:TEXT=x", "[BEEP Look CURSOR name]"}).out,
            answer("", 0,
                   "\"beep\": true, \"message\": \" Look \", \"cursor\": 1, \"delay\": 0, \"disable\": \"\", "
                   "\"run\": false, \"clearfields\": false"));
  EXPECT_EQ(eval({"[DELAY 250]"}).out,
            answer("", 0,
                   "\"beep\": false, \"message\": \"\", \"cursor\": 0, \"delay\": 250, \"disable\": \"\", "
                   "\"run\": false, \"clearfields\": false"));
}

TEST(EvalCommandTest, RowTwoMessagesGoToStandardError) {
  // The product, 1E600, is beyond what a double holds, so the result becomes 0 with error 1. The
  // option --own names the field being derived, which the message then quotes in capitals.
  EvalRun r = eval({"--own", "Total", "--field", "Total:FIXED POINT=0", "1E300*1E300"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, answer("0", 1));
  EXPECT_EQ(r.err, "The derived value of \"TOTAL\" is outside the system limits.\nThe field value is now zero.\n");
}

TEST(EvalCommandTest, RefusesWhatItCannotUse) {
  // In turn: no formula, two formulas, a day that does not exist, an unknown type, a field without
  // a value, an own field that was not given, an unknown date order, a rate that is no number, an
  // option without its value, and "--" followed by none or too many formulas.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {},
           {"1", "2"},
           {"--field", "D:DATE=31/02/99", "D"},
           {"--field", "X:WORDS=1", "X"},
           {"--field", "nameonly", "1"},
           {"--own", "Nobody", "1"},
           {"--date-order", "FR", "1"},
           {"--vat", "1,x", "1"},
           {"--global"},
           {"--"},
           {"--", "1", "2"},
       }) {
    EvalRun r = eval(args);
    EXPECT_EQ(r.status, 2);
    // Output stays empty on refusal, so a caller reading JSON gets either a whole line or nothing.
    EXPECT_TRUE(r.out.empty());
    EXPECT_TRUE(r.err.starts_with("kldesign eval: ")) << r.err;
  }
}

}  // namespace
}  // namespace kl::design
