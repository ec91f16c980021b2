/*
 * Runs derivations and an overflowing formula against the headless terminal, then reads back the
 * rows and beeps a user would meet. Two fields that depend on each other bring up the unresolved
 * box, once with no key to close it and once with a scripted key. The last test sends the engine's
 * messages through the real message line to row 2.
 */
#include <gtest/gtest.h>

#include "main/formula/derivation.h"
#include "main/formula/function_names.h"
#include "platform/headless_terminal.h"
#include "tests/formula/formula_bench.h"

namespace kl {
namespace {

// Two fields that read each other never settle: the box waits for a key.
struct CycleForm {
  // The reads lists are built first and the formulas translated after, in the same order as in the
  // derivation tests.
  CycleForm() {
    b.addField("A", "FIXED POINT", "0");
    b.addField("B", "FIXED POINT", "0");
    formulas = {{1, "B+1", ""}, {2, "A+1", ""}};
    buildReadsLists(formulas, b.fields, {}, b.engine().characters());
    OrderedFieldNames names = orderFieldNames(b.fields);
    std::vector<std::string> functions = builtInFunctionNames();
    translateDerivedFormulas(formulas, {names, functions, b.engine().characters()});
  }
  testing::FormulaBench b;
  std::vector<DerivedFormula> formulas;
};

TEST(DerivationScreen, TheUnresolvedBoxWaitsForAKey) {
  CycleForm form;
  Derivation dv(form.b.system.state, form.b.engine(), form.formulas);
  form.b.system.terminal.setPatience(1000);
  // No key is scripted, so the wait ends in this exception instead of hanging. The box is still on
  // the screen for the checks below.
  EXPECT_THROW(dv.deriveFields({1}), ScriptExhausted);
  EXPECT_EQ(form.b.system.text(11, 12, 67), "The derivation of one or more fields cannot be resolved.");
  EXPECT_EQ(form.b.system.text(12, 12, 65), "Please correct this problem by adjusting the formulae.");
  EXPECT_EQ(form.b.system.text(13, 12, 33), "Press any key to exit.");
  EXPECT_EQ(form.b.system.terminal.beeps().size(), 1u);
}

TEST(DerivationScreen, AKeyClosesTheBoxAndTheScreenIsLeft) {
  CycleForm form;
  Derivation dv(form.b.system.state, form.b.engine(), form.formulas);
  // Row 12 carries the second line of the box, so finding it unchanged afterwards shows that the
  // box has been taken away.
  std::string before = form.b.system.row(12);
  form.b.system.terminal.type("{wait 100}x");
  EXPECT_EQ(dv.deriveFields({1}).end, DerivationEnd::Unresolved);
  EXPECT_EQ(form.b.system.row(12), before);
  EXPECT_TRUE(form.b.system.terminal.scriptDone());
}

TEST(DerivationScreen, OverflowMessagesAreTypedOnRowTwo) {
  testing::FormulaBench b;
  b.addField("Total", "FIXED POINT", "0");
  ScreenMessageLine line(b.system.state);
  FormulaEngine engine(b.system.state, b.fields, b.values, line);
  b.system.console().writeAt(2, 1, "status", 7);
  b.system.terminal.setPatience(0);
  EXPECT_EQ(engine.evaluateFormula(b.translate("1E300*1E300"), 1).text, "0");
  EXPECT_EQ(b.system.terminal.beeps().size(), 2u);
  // The second message left row 2 once its second had passed, and the row came back.
  EXPECT_EQ(b.system.text(2, 1, 6), "status");
  // The first message stays for 2000 milliseconds and each message beeps before it appears, so the
  // second beep cannot come sooner.
  EXPECT_GE(b.system.terminal.beeps()[1] - b.system.terminal.beeps()[0], 2000);
}

}  // namespace
}  // namespace kl
