/*
 * Checks how a control line is split into keywords, their operands and the formula left at the
 * end, and what remains when an operand is missing.
 */
#include "main/entry/field_controls.h"

#include <gtest/gtest.h>

namespace kl {
namespace {

TEST(FieldControls, KeywordsBeforeTheFormulaAreTakenOffOneByOne) {
  FieldControls c = parseControlLine("  START HERE AUTODIAL PRICE*2");
  EXPECT_TRUE(c.startHere);
  EXPECT_TRUE(c.autoDial);
  EXPECT_EQ(c.formula, "PRICE*2");

  // Keywords are known in small letters too.
  c = parseControlLine("goto TOTAL next HELP \"Units\" current retest QTY + 1");
  EXPECT_EQ(c.gotoName, "TOTAL");
  EXPECT_EQ(c.helpText, "Units");
  EXPECT_TRUE(c.current);
  EXPECT_TRUE(c.retest);
  EXPECT_EQ(c.formula, "QTY + 1");

  // DISABLE takes its quoted text along, leaving only A.
  c = parseControlLine("DISABLE \"Not now\" A");
  EXPECT_EQ(c.formula, "A");
}

TEST(FieldControls, AMissingOperandEndsTheLineWithoutAFormula) {
  // NEXT must follow the name; without it PRICE*2 is not taken as the formula.
  EXPECT_EQ(parseControlLine("GOTO TOTAL PRICE*2").formula, "");
  EXPECT_EQ(parseControlLine("HELP \"unclosed PRICE").formula, "");
  EXPECT_EQ(parseControlLine("START HERE DISABLE no quotes").formula, "");
}

TEST(FieldControls, AHelpTextIsCutTo80Characters) {
  std::string help(100, 'h');
  EXPECT_EQ(parseControlLine("HELP \"" + help + "\"").helpText, std::string(80, 'h'));
}

}  // namespace
}  // namespace kl
