// Procedure text cut into statements, and the output-field declaration.
#include <gtest/gtest.h>

#include "main/procedures/statement_text.h"

namespace kl {
namespace {

struct Cut {
  const char* name;
  const char* line;
  std::vector<std::string> statements;
};

void PrintTo(const Cut& c, std::ostream* os) { *os << c.name; }

class CutTest : public ::testing::TestWithParam<Cut> {};

TEST_P(CutTest, GivesTheStatements) {
  std::vector<std::string> got;
  for (const Statement& s : cutStatements({"BEEP", GetParam().line})) {
    if (s.line == 2) got.push_back(s.text);
  }
  EXPECT_EQ(got, GetParam().statements);
}

// A one-line IF is turned into the block form, with an END IF added; an IF with nothing after THEN
// is already a block and gains none. A colon separates statements except inside quotes or before a
// backslash, as in a path.
const Cut kCuts[] = {
    {"if_then_else",
     "IF TOTAL > 100 THEN RATE = 2 ELSE RATE = 1",
     {"IF TOTAL > 100 THEN", "RATE = 2", "ELSE", "RATE = 1", "END IF"}},
    {"block_if_stays", "IF A = 1 THEN", {"IF A = 1 THEN"}},
    {"one_line_if_gains_end_if", "IF A = 1 THEN B = 2", {"IF A = 1 THEN", "B = 2", "END IF"}},
    {"else_if", "ELSE IF X THEN", {"ELSE", "IF X THEN"}},
    {"colon_in_quotes", "NAME = \"a:b\"", {"NAME = \"a:b\""}},
    {"colon_before_backslash", "OPEN C:\\DATA\\X.TXT", {"OPEN C:\\DATA\\X.TXT"}},
    {"trailing_colon_dropped", "BEEP:", {"BEEP"}},
    {"colons_split", "A = 1:  B = 2", {"A = 1", "B = 2"}},
    {"trailing_comment", "TOTAL = 0 ' reset", {"TOTAL = 0"}},
    {"apostrophe_in_quotes_keeps_everything", "WRITE \"it's\" ' note", {"WRITE \"it's\" ' note"}},
    {"comment_line", "  ' only a comment", {}},
    {"blank_line", "   ", {}},
};

INSTANTIATE_TEST_SUITE_P(Lines, CutTest, ::testing::ValuesIn(kCuts));

TEST(StatementText, StatementsRememberTheirLines) {
  std::vector<Statement> s = cutStatements({"' heading", "A = 1: B = 2", "", "NEXT"});
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[0].line, 2);
  EXPECT_EQ(s[1].line, 2);
  EXPECT_EQ(s[2].line, 4);
}

// The keywords match in any case, names lose their surrounding blanks, and END closes the list, so
// PRINT A is no name. A misplacedLine of 0 means the declaration is in order; a late one gives its
// line and no names.
TEST(StatementText, TheDeclarationComesFirstOrIsAnError) {
  OutputFieldDeclaration d =
      declaredOutputFields(cutStatements({"declare output fields", "  CUSTOMER.NAME  ", "TOTAL", "END", "PRINT A"}));
  EXPECT_EQ(d.names, (std::vector<std::string>{"CUSTOMER.NAME", "TOTAL"}));
  EXPECT_EQ(d.misplacedLine, 0);
  OutputFieldDeclaration late = declaredOutputFields(cutStatements({"BEEP", "DECLARE OUTPUT FIELDS", "X", "END"}));
  EXPECT_EQ(late.misplacedLine, 2);
  EXPECT_TRUE(late.names.empty());
}

}  // namespace
}  // namespace kl
