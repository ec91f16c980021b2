// The text after FOR read into the loop's form, directory, alias, selection and suffixes.
#include <gtest/gtest.h>

#include "main/procedures/for_clause.h"

namespace kl {
namespace {

struct SpecCase {
  const char* text;
  ForClause expected;
};
void PrintTo(const SpecCase& c, std::ostream* os) { *os << c.text; }

// Members not passed here keep their defaults, so a case names only what its text should set, and
// the comparison also catches anything set by mistake.
ForClause spec(std::string form, std::string mode, std::string field = "", std::string value = "") {
  ForClause s;
  s.form = std::move(form);
  s.mode = std::move(mode);
  s.field = std::move(field);
  s.value = std::move(value);
  return s;
}

// Takes its clause by value and returns the changed copy, so it can wrap spec inside the table.
// The lambdas must capture nothing, or they would not convert to a function pointer.
ForClause with(ForClause s, void (*change)(ForClause&)) {
  change(s);
  return s;
}

class ForClauseCase : public ::testing::TestWithParam<SpecCase> {};

TEST_P(ForClauseCase, IsRead) {
  std::optional<ForClause> got = parseForClause(GetParam().text);
  // Stops the case here when the text is refused, because the lines below read through the
  // optional.
  ASSERT_TRUE(got);
  const ForClause& e = GetParam().expected;
  EXPECT_EQ(got->form, e.form);
  EXPECT_EQ(got->directory, e.directory);
  EXPECT_EQ(got->alias, e.alias);
  EXPECT_EQ(got->mode, e.mode);
  EXPECT_EQ(got->field, e.field);
  EXPECT_EQ(got->value, e.value);
  EXPECT_EQ(got->unique, e.unique);
  EXPECT_EQ(got->noLock, e.noLock);
  EXPECT_EQ(got->isPrivate, e.isPrivate);
}

// The form name is put in capitals and the mode is a code of three characters, so plain equality
// is padded with two spaces. Both spellings of a two-sign comparison give one code: >= and => are
// GOE. A field name may contain a space, as ORDER DATE does, and ends at the comparison sign. The
// bracketed directory gains a closing backslash.
INSTANTIATE_TEST_SUITE_P(
    Texts, ForClauseCase,
    ::testing::Values(
        SpecCase{"Customers", spec("CUSTOMERS", "ALL")},
        SpecCase{"customers NO LOCK", spec("CUSTOMERS", "ALL")},  // cleared without WITH
        SpecCase{"Customers WITH NAME = INPUT.NAME UNIQUE NO LOCK", with(spec("CUSTOMERS", "=  ", "NAME", "INPUT.NAME"),
                                                                         [](ForClause& s) {
                                                                           s.unique = true;
                                                                           s.noLock = true;
                                                                         })},
        SpecCase{"Customers ALIAS C WITH NAME IN REVERSE ORDER",
                 with(spec("CUSTOMERS", "REV", "NAME"), [](ForClause& s) { s.alias = "C"; })},
        SpecCase{"Orders (ARCHIVE) WITH ACCOUNT IN ORDER",
                 with(spec("ORDERS", "ORD", "ACCOUNT"), [](ForClause& s) { s.directory = "ARCHIVE\\"; })},
        SpecCase{"Orders WITH ORDER DATE >= INPUT.FROM", spec("ORDERS", "GOE", "ORDER DATE", "INPUT.FROM")},
        SpecCase{"Orders WITH TOTAL => 10", spec("ORDERS", "GOE", "TOTAL", "10")},
        SpecCase{"Orders WITH TOTAL =< 10", spec("ORDERS", "LOE", "TOTAL", "10")},
        SpecCase{"Orders WITH TOTAL > 10*2", spec("ORDERS", "GRT", "TOTAL", "10*2")},
        SpecCase{"Orders WITH TOTAL < 10", spec("ORDERS", "LES", "TOTAL", "10")},
        SpecCase{"PICKLIST NEW RECORD", spec("PICKLIST", "NEW")},
        SpecCase{"Notes PRIVATE", with(spec("NOTES", "ALL"), [](ForClause& s) { s.isPrivate = true; })}));

TEST(ForClause, ABracketWithoutItsEndIsRefused) {
  EXPECT_FALSE(parseForClause("Orders (ARCHIVE WITH X IN ORDER"));
  // A bracket left open in the value is accepted, since only the one around the directory has to
  // be closed for the clause to be read.
  EXPECT_TRUE(parseForClause("Orders WITH X = (1 + 2"));
}

}  // namespace
}  // namespace kl
