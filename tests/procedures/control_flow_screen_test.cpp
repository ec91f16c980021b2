// Small procedures built with the designer and run as "Run Procedure" runs them: the
// values their variables end with, and how each run ended.
#include <gtest/gtest.h>

#include <map>

#include "tests/procedures/procedure_fixture.h"

namespace kl {
namespace {

// Only the variables named in values are compared. An empty error means that the run must end
// without failing.
struct RunCase {
  const char* name;
  const char* statements;
  std::map<std::string, std::string> values;
  std::string error = "";  // "line: message"
};
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class ProcedureRunCase : public ::testing::TestWithParam<RunCase> {};

TEST_P(ProcedureRunCase, EndsWithTheseValues) {
  testing::ProcedureFixture f;
  f.procedure("CASE", "Case",
              std::string("DECLARE VARIABLES\nX AS NUMBER\nY AS NUMBER\nT AS TEXT\nEND\n") + GetParam().statements);
  f.build();
  if (GetParam().error.empty()) {
    f.run("Case");
  } else {
    f.runToError("Case");
  }
  ASSERT_EQ(f.sessions(), 1u);
  // Values are compared after failed runs too, which shows that statements before the error took
  // effect.
  for (const auto& [name, value] : GetParam().values) EXPECT_EQ(f.value(name), value) << name;
  ProcedureEnd end = f.end();
  std::string error = end.failed() ? std::to_string(end.errorLine) + ": " + end.errorMessage : "";
  EXPECT_EQ(error, GetParam().error);
}

// In the nested IF the skipped branch must pass over the inner END IF; stopping there would run Y
// = 6 and leave 6 instead of 7. In the nested DO each EXIT DO leaves only its own loop, so three
// outer passes with one inner pass each give 3 and 3. An EXIT DO with no LOOP after it ends the
// run without an error, and Y keeps the 0 that number variables start with.
const RunCase kRunCases[] = {
    {"if_else", "X = 3\nIF X > 2 THEN\nY = 1\nELSE\nY = 2\nEND IF\n", {{"Y", "1"}}},
    {"if_false_takes_else", "X = 1\nIF X > 2 THEN Y = 1 ELSE Y = 2\n", {{"Y", "2"}}},
    {"nested_if_counts_its_end_ifs",
     "IF 1 = 2 THEN\nIF 1 = 1 THEN\nY = 5\nEND IF\nY = 6\nELSE\nY = 7\nEND IF\n",
     {{"Y", "7"}}},
    {"last_if_without_end_if_runs_to_the_end", "X = 1\nIF X = 1 THEN\nY = 4\n", {{"Y", "4"}}},
    {"last_if_without_end_if_false", "X = 1\nIF X = 2 THEN\nY = 4\n", {{"Y", "0"}}},
    {"non_numeric_condition_is_false", "T = \"yes\"\nIF T THEN Y = 1 ELSE Y = 2\n", {{"Y", "2"}}},
    {"do_loop_exit_do", "DO\nX = X + 1\nIF X = 5 THEN EXIT DO\nLOOP\nY = X * 10\n", {{"X", "5"}, {"Y", "50"}}},
    {"nested_do",
     "DO\nX = X + 1\nDO\nY = Y + 1\nEXIT DO\nLOOP\nIF X = 3 THEN EXIT DO\nLOOP\n",
     {{"X", "3"}, {"Y", "3"}}},
    {"exit_do_without_loop_ends_the_run", "DO\nX = 1\nEXIT DO\nY = 2\n", {{"X", "1"}, {"Y", "0"}}},
    {"text_variables_keep_what_they_are_given",
     "T = \"a:b\" ' comment\nX = Lengthtext(T)\n",
     {{"T", "a:b"}, {"X", "3"}}},
    {"exit_procedure", "X = 1\nEXIT PROCEDURE\nX = 2\n", {{"X", "1"}}},
    {"global_number", "GLOBAL NUMBER = 12.5\nX = GLOBAL NUMBER * 2\n", {{"X", "25"}}},
    {"undeclared_target", "X = 1\nNOSUCH = 2\n", {{"X", "1"}}, "7: Variable undeclared or Field not defined in format"},
    {"unknown_statement", "X = 1\nBEEPX\nX = 2\n", {{"X", "1"}}, "7: Unrecognised Command"},
    {"loop_without_do", "LOOP\n", {}, "6: LOOP without DO"},
    {"else_without_if", "ELSE\n", {}, "6: ELSE without IF"},
    {"if_without_then", "IF X = 1\nY = 1\n", {}, "6: IF without THEN"},
    {"show_picklist_without_files_returns_at_once", "SHOW PICKLIST 20\nX = 1\n", {{"X", "1"}}},
};

INSTANTIATE_TEST_SUITE_P(Procedures, ProcedureRunCase, ::testing::ValuesIn(kRunCases));

}  // namespace
}  // namespace kl
