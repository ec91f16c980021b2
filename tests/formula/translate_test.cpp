/*
 * Checks the rewriting of a typed formula into internal form, where field names become codes, word
 * operators and brackets become control bytes, and other words are capitalised with blanks
 * dropped. The translation tests fill a FormulaBench with fields first, because the search uses
 * the names it holds, and then compare bytes; one also evaluates the result. The remaining tests
 * fix the name order and the function numbering that the translated bytes depend on.
 */
#include "main/formula/translate.h"

#include <gtest/gtest.h>

#include "main/formula/function_names.h"
#include "main/formula/internal_form.h"
#include "tests/formula/formula_bench.h"

namespace kl {
namespace {

using testing::FormulaBench;

std::string code(int f) { return fieldCode(f); }
// An opening bracket takes three bytes: the sign, 128 plus the function number (0 for a plain
// bracket), and a zero. bracket(5) gives "(", 133, 0. The zero is added as a char, since the
// literal "\0" would add nothing.
std::string bracket(int function = 0) {
  return "(" + std::string(1, static_cast<char>(function ? 128 + function : 0)) + '\0';
}

TEST(TranslateTest, InternalFormOfNamesOperatorsAndBrackets) {
  FormulaBench b;
  int price = b.addField("Price", "FIXED POINT", "12.5");
  int unitPrice = b.addField("Unit Price", "FIXED POINT", "3");
  int total = b.addField("Total Price", "FIXED POINT", "100");
  struct Case {
    std::string formula, internal;
  };
  // The escapes are octal, so \10 is byte 8. "\6" + "2\1" is split because "\62" would be read as
  // one character.
  const Case cases[] = {
      {"total price - price", code(total) + "-" + code(price)},
      {"Unit Price*2", code(unitPrice) + "*2"},
      {"PRICES + APRICE", "PRICES+APRICE"},
      {"price >= 2 and price =< 3", code(price) + "\6" + "2\1" + code(price) + "\7" + "3"},
      {"a<>b or c><d", "A\10B\2C\10D"},
      {"x xor y eqv z imp w", "X\3Y\4Z\5W"},
      {"pi*2", "3.14159265358979*2"},
      {"api + pie", "API+PIE"},
      {"(price + 1) * 2", bracket() + code(price) + "+1)*2"},
      {"round(price, 1)", bracket(5) + code(price) + ",1)"},
      {"Log10(100) + log(1)", bracket(16) + "100)+" + bracket(17) + "1)"},
      {"chr$(65)", bracket(44) + "65)"},
      {"myround(2)", "MYROUND" + bracket() + "2)"},
      {"system date - system time", code(10002) + "-" + code(10003)},
      {"global number * terminal number", code(10004) + "*" + code(10005)},
  };
  for (const Case& c : cases) EXPECT_EQ(b.translate(c.formula), c.internal) << c.formula;
}

TEST(TranslateTest, QuotesAndBracketsAreLeftAsTyped) {
  FormulaBench b;
  int price = b.addField("Price", "FIXED POINT", "1");
  EXPECT_EQ(b.translate("jointext(\"price (a) and b\", price)"),
            bracket(3) + "\"price (a) and b\"," + code(price) + ")");
  EXPECT_EQ(b.translate("price [beep Price >= (max)]"), code(price) + "[beep Price >= (max)]");
  // The piece after an odd last quote is capitalised all the same.
  EXPECT_EQ(b.translate("\"ab\"cd\"ef"), "\"ab\"CD\"EF");
}

TEST(TranslateTest, FieldCodeBytesAreNeverTakenForText) {
  FormulaBench b;
  // Fields 32, 34 and 40 have codes whose number byte is a blank, a quote and "(".
  for (int f = 1; f <= 40; ++f) b.addField("F" + std::to_string(f), "INTEGER", std::to_string(f));
  std::string internal = b.translate("f32 + f34 + f40 + (1)");
  EXPECT_EQ(internal, code(32) + "+" + code(34) + "+" + code(40) + "+" + bracket() + "1)");
  // The fields hold their own numbers, so the sum is 32 + 34 + 40 + 1 = 107.
  EXPECT_EQ(b.engine().evaluateFormula(internal, 0).text, " 107");
}

TEST(TranslateTest, NamePrefixIsRemovedBeforeTheSearch) {
  FormulaBench b;
  int amount = b.addField("ORDERS.AMOUNT", "FIXED POINT", "1");
  EXPECT_EQ(b.translate("amount * 2", "orders."), code(amount) + "*2");
  EXPECT_EQ(b.translate("amount * 2"), "AMOUNT*2");
}

TEST(TranslateTest, OrderFieldNamesLongestFirstThenFieldOrder) {
  FormulaBench b;
  b.addField("B", "INTEGER", "");
  b.addField("Total Price", "INTEGER", "");
  b.addField("A", "INTEGER", "");
  b.addField("Price", "INTEGER", "");
  b.addSystemEntries();
  OrderedFieldNames names = orderFieldNames(b.fields);
  // B precedes A because names of equal length keep field order, not alphabetical order. Four
  // fields come before the system entries, which is how RECORD NUMBER gets code 7.
  std::vector<std::string> expected = {"RECORD NUMBER", "TOTAL PRICE", "SEQUENCE", "CUR_FLD", "PRICE", "B", "A"};
  EXPECT_EQ(names.names, expected);
  EXPECT_EQ(names.codes[0], code(7));
  EXPECT_EQ(names.codes[6], code(3));
}

}  // namespace
}  // namespace kl

namespace kl {
namespace {

// Function numbers are positions counted from 1: names[15], Log10, is function 16 in a translated
// bracket. A name inserted earlier would renumber those after it.
TEST(FunctionNamesTest, FiftyTwoNamesInTheirFixedOrder) {
  std::vector<std::string> names = builtInFunctionNames();
  ASSERT_EQ(names.size(), 52u);
  EXPECT_EQ(names[0], "Default");
  EXPECT_EQ(names[14], "Proper");
  EXPECT_EQ(names[15], "Log10");
  EXPECT_EQ(names[43], "Chr$");
  EXPECT_EQ(names[44], "VATin");
  EXPECT_EQ(names[51], "Reverse");
  testing::HeadlessSystem sys;
  loadFunctionNames(sys.state);
  EXPECT_EQ(sys.state.functionNames, names);
}

}  // namespace
}  // namespace kl
