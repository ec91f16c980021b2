// The procedure input screen: the input form filled in before the run, the key that ends
// it handed to the procedure as FUN_KEY, Esc that cancels the run, and RECALL INPUT
// SCREEN that brings the typed values back.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "platform/bytes.h"
#include "platform/headless_terminal.h"
#include "tests/procedures/procedure_fixture.h"

namespace kl {
namespace {

const std::string kVariables = "DECLARE VARIABLES\nX AS NUMBER\nT AS TEXT\nEND\n";

// ACCOUNT and NAME typed by the user; KEYED derived from FUN_KEY.
struct AskFixture : testing::ProcedureFixture {
  explicit AskFixture(const std::string& statements) {
    state.settings.screenSaver = false;  // the screen is read where the keys run out
    source("ask.form",
           "input form ASK\ntitle Ask for an account\nstatus F2=Go  Esc=Back\npage\n"
           "Account [ACCOUNT ]  Name [NAME      ]  Key [KEYED ]\nend page\n"
           "field ACCOUNT\n  type INTEGER\nfield NAME\nfield KEYED\n  type INTEGER\n  no entry\n"
           "  formula FUN_KEY * 10\n");
    procedure("ASK", "Ask", kVariables + statements);
    build();
  }
};

struct EndingKeyCase {
  const char* name;
  const char* key;
  const char* number;
};
void PrintTo(const EndingKeyCase& c, std::ostream* os) { *os << c.name; }

class InputScreenEndingKey : public ::testing::TestWithParam<EndingKeyCase> {};

// The typed values are the run's INPUT. fields; the key's number is in FUN_KEY, and the
// field derived from FUN_KEY was recomputed before the run began.
TEST_P(InputScreenEndingKey, HandsItsNumberToTheRun) {
  AskFixture f("IF FUN_KEY = 10 THEN T = \"ten\"\nX = INPUT.ACCOUNT + 1\n");
  f.terminal.type(std::string("42{Enter}Smith") + GetParam().key);
  f.run("Ask");
  ASSERT_EQ(f.sessions(), 1u);
  EXPECT_FALSE(f.end().failed()) << f.end().errorMessage;
  EXPECT_EQ(f.value("FUN_KEY"), GetParam().number);
  EXPECT_EQ(f.value("INPUT.KEYED"), std::to_string(std::stoi(GetParam().number) * 10));
  EXPECT_EQ(f.value("X"), "43");
  EXPECT_EQ(f.value("INPUT.NAME"), "Smith");
  EXPECT_EQ(f.value("T"), std::string(GetParam().number) == "10" ? "ten" : "");
}

const EndingKeyCase kEndingKeys[] = {
    {"f2", "{F2}", "2"}, {"f4", "{F4}", "4"}, {"f5", "{F5}", "5"},    {"f7", "{F7}", "7"},
    {"f8", "{F8}", "8"}, {"f9", "{F9}", "9"}, {"f10", "{F10}", "10"},
};

INSTANTIATE_TEST_SUITE_P(InputScreen, InputScreenEndingKey, ::testing::ValuesIn(kEndingKeys));

TEST(InputScreen, ShowsTheFormWithTheTitleAndItsHelpLine) {
  AskFixture f("X = 1\n");
  f.terminal.type("7");
  EXPECT_THROW(f.run("Ask"), ScriptExhausted);
  EXPECT_EQ(trimRight(f.row(1)).substr(0, 18), "Ask for an account");
  EXPECT_EQ(trimRight(f.row(2)), "Ask");
  EXPECT_EQ(f.text(3, 1, 18), "Account          7");
  EXPECT_EQ(trimRight(f.row(25)), "F2=Go  Esc=Back");
}

TEST(InputScreen, EscCancelsTheRun) {
  AskFixture f("GLOBAL NUMBER = 5\n");
  f.terminal.type("42{Esc}");
  f.run("Ask");
  EXPECT_EQ(f.state.globalNumber, 0) << "no statement ran";
  EXPECT_EQ(f.state.errorFlag, ErrorFlag::None) << "the flag is the loop's to clear";
}

TEST(InputScreen, ClearingFieldsAndTheFunctionKeysThatDoNothingHere) {
  AskFixture f("X = 1\n");
  // F6 clears NAME, F6 F6 every field (after the question, as the form asks before
  // abandoning changes); F3 and F11 leave the screen as it was.
  f.terminal.type("42{Enter}Smith{F6}{F3}{F11}{F2}");
  f.run("Ask");
  EXPECT_EQ(f.value("INPUT.ACCOUNT"), "42");
  EXPECT_EQ(f.value("INPUT.NAME"), "");
  f.terminal.type("42{Enter}Smith{F6}{F6}y{F2}");
  f.run("Ask");
  EXPECT_EQ(f.value("INPUT.ACCOUNT"), "blank");
  EXPECT_EQ(f.value("FUN_KEY"), "2");
}

// The first run ends with F10 and recalls the screen; the values typed are still there,
// FUN_KEY starts again from -1, and the second run sees them.
TEST(InputScreen, RecallBringsBackTheValuesTyped) {
  const std::string statements =
      "GLOBAL NUMBER = GLOBAL NUMBER + INPUT.ACCOUNT\nX = FUN_KEY\nIF FUN_KEY = 10 THEN RECALL INPUT SCREEN\n";
  AskFixture f(statements);
  f.terminal.type("42{Enter}Smith{F10}");
  EXPECT_THROW(f.run("Ask"), ScriptExhausted);
  EXPECT_EQ(f.state.globalNumber, 42);
  EXPECT_EQ(f.text(3, 9, 18), "        42") << "the account shown again";
  EXPECT_EQ(f.text(3, 26, 37), "Smith       ");
  f.state.globalNumber = 0;
  f.terminal.type("42{Enter}Smith{F10}{F2}");
  f.run("Ask");
  EXPECT_EQ(f.state.globalNumber, 84) << "both runs saw the account";
  EXPECT_EQ(f.value("INPUT.NAME"), "Smith");
  EXPECT_EQ(f.value("FUN_KEY"), "2");
}

TEST(InputScreen, AProcedureWithoutAnInputFormStartsAtOnce) {
  testing::ProcedureFixture f;
  f.procedure("BARE", "Bare", kVariables + "X = FUN_KEY\n");
  f.build();
  f.run("Bare");  // no key is typed: a screen waiting for one would fail here
  EXPECT_EQ(f.value("X"), "-1");
  EXPECT_EQ(f.value("CUR_FLD"), "0");
}

// The second opening reads the prepared image, whose table has the n + 2 entries of the
// input screen: the formula on FUN_KEY still reads FUN_KEY. The definition is dated
// before the image so that the image is taken however fast the test runs.
TEST(InputScreen, TheSecondOpeningReadsThePreparedImage) {
  AskFixture f("X = INPUT.KEYED\n");
  f.terminal.type("{F4}");
  f.run("Ask");
  ASSERT_TRUE(f.dir.exists("ASK.PPR"));
  std::filesystem::path def = std::filesystem::path(f.dir.path()) / "ASK.DEF";
  std::filesystem::last_write_time(def, std::filesystem::last_write_time(def) - std::chrono::hours(1));
  f.terminal.type("{F9}");
  f.run("Ask");
  EXPECT_EQ(f.value("X"), "90");
}

}  // namespace
}  // namespace kl
