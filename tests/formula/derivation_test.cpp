/*
 * Checks how a change to one field spreads through the derived formulas. deriveFields runs passes
 * over the formulas until one finds nothing changed, gives up after 25, and returns how it ended
 * together with the control commands gathered on the way. A test first adds its fields and
 * formulas, then calls open, then sets values and derives. The field values live in the bench,
 * where the engine reads them and the tests look for the results.
 */
#include "main/formula/derivation.h"

#include <gtest/gtest.h>

#include "main/formula/function_names.h"
#include "platform/bytes.h"
#include "tests/formula/formula_bench.h"

namespace kl {
namespace {

using testing::FormulaBench;

// Fields and their derived formulas, translated and with reads lists, as a form
// opening would prepare them.
class DerivationTest : public ::testing::Test {
 protected:
  // Returns the field's number, which counts from 1, so its value is at index f - 1. A formula is
  // queued only when there is one: formulas[0] belongs to the first field with a formula, not to
  // field 1.
  int field(const std::string& name, const std::string& type, const std::string& value = "",
            const std::string& formula = "", int length = 20) {
    int f = b.addField(name, type, value, length);
    if (!formula.empty()) formulas.push_back({f, formula, ""});
    return f;
  }

  // Call this after the last field is added, since the reads lists and translations cover only
  // what is there by then. A field listed in current is entered as reading itself, which lets a
  // derivation that starts from it compute its own formula.
  Derivation& open(const std::vector<int>& current = {}) {
    b.addSystemEntries();
    buildReadsLists(formulas, b.fields, current, b.engine().characters());
    OrderedFieldNames names = orderFieldNames(b.fields);
    std::vector<std::string> functions = builtInFunctionNames();
    translateDerivedFormulas(formulas, {names, functions, b.engine().characters()});
    derivation = std::make_unique<Derivation>(b.system.state, b.engine(), formulas);
    // Counts redraws, one for each pass. A test that needs to look at values between passes
    // replaces this hook after open.
    derivation->hooks.redrawPage = [this] { ++redraws; };
    return *derivation;
  }

  // Trailing padding is dropped here; a test of the stored width must compare b.values itself.
  std::string text(int f) { return trimRight(b.values[f - 1]); }
  // Reads the stored bytes as a double. A blank number is stored as eight spaces, so blanks have
  // to be checked on the bytes instead.
  double number(int f) { return getDouble(b.values[f - 1], 0); }

  FormulaBench b;
  std::vector<DerivedFormula> formulas;
  std::unique_ptr<Derivation> derivation;
  int redraws = 0;
};

TEST_F(DerivationTest, ReadsListsSkipQuotedNamesAndShorterNamesInsideLonger) {
  int price = field("Price", "FIXED POINT");
  int unitPrice = field("Unit Price", "FIXED POINT");
  int qty = field("Qty", "INTEGER");
  int a = field("A", "TEXT", "", "Jointext(\"Price\", Qty)");
  int b2 = field("B", "FIXED POINT", "", "Unit Price * 2");
  int c = field("C", "FIXED POINT", "", "Price*Qty+Price");
  field("Stamp", "TIME", "", "System Time");
  open({7});
  // A list starts with the formula's own field, followed by each field it reads. A is field 4 and
  // Qty field 3, which gives ":4:3:"; the quoted Price is left out.
  EXPECT_EQ(formulas[0].reads, ":" + std::to_string(a) + ":" + std::to_string(qty) + ":");
  EXPECT_EQ(formulas[1].reads, ":" + std::to_string(b2) + ":" + std::to_string(unitPrice) + ":");
  // Price stands twice in this formula but is listed once, giving ":6:1:3:".
  EXPECT_EQ(formulas[2].reads, ":" + std::to_string(c) + ":" + std::to_string(price) + ":" + std::to_string(qty) + ":");
  // System Time is not a field of the form, so the second 7 comes only from naming field 7 in
  // open.
  EXPECT_EQ(formulas[3].reads, ":7:7:");
}

TEST_F(DerivationTest, AFieldBeforeTheFieldItReadsSettlesOnTheSecondPass) {
  int c = field("C", "FIXED POINT", "", "D*2");
  int d = field("D", "FIXED POINT", "", "E+1");
  int e = field("E", "FIXED POINT", "1");
  Derivation& dv = open();
  std::vector<double> afterPass;
  dv.hooks.redrawPage = [&] { afterPass.push_back(number(c)); };
  b.setValue(e, "5");
  // Formulas run in field order. The first pass makes D 5 + 1 = 6, but C has already had its turn;
  // the second makes C 6 * 2 = 12; the third changes nothing and ends the derivation.
  EXPECT_EQ(dv.deriveFields({e}).end, DerivationEnd::Settled);
  EXPECT_EQ(number(d), 6);
  EXPECT_EQ(number(c), 12);
  ASSERT_EQ(afterPass.size(), 3u);  // the third pass finds nothing changed
  EXPECT_NE(afterPass[0], 12);
  EXPECT_EQ(afterPass[1], 12);
  EXPECT_EQ(dv.passCount, 0);
}

TEST_F(DerivationTest, ACycleIsAbandonedAfterTwentyFivePasses) {
  int a = field("A", "FIXED POINT", "0", "B+1");
  field("B", "FIXED POINT", "0", "A+1");
  Derivation& dv = open();
  int boxes = 0;
  // With this hook set, the test gets by without the box on the screen, which would wait for a
  // key.
  dv.hooks.unresolved = [&] { ++boxes; };
  EXPECT_EQ(dv.deriveFields({a}).end, DerivationEnd::Unresolved);
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(redraws, 25);
  // The count is back at zero even after giving up, so the next derivation has its full number of
  // passes.
  EXPECT_EQ(dv.passCount, 0);
}

TEST_F(DerivationTest, ResultsAreStoredByClass) {
  int src = field("Src", "TEXT", "abcdefghijkl");
  int shortText = field("Short", "TEXT", "", "Src", 5);
  int longText = field("Long", "TEXT", "", "Jointext(\"  \", Src)", 15);
  int num = field("Num", "INTEGER", "7", "If(Src=\"x\", 1, BLANK)");
  Derivation& dv = open();
  dv.deriveFields({src});
  EXPECT_EQ(b.values[shortText - 1], "abcde");
  // The two leading blanks go, which leaves 12 letters and 3 blanks of padding in a field of 15.
  EXPECT_EQ(b.values[longText - 1], "abcdefghijkl   ");  // leading blanks go
  // Src is not "x", so the formula gives BLANK, and that replaces the old 7 with eight spaces.
  EXPECT_EQ(b.values[num - 1], std::string(8, ' '));
}

TEST_F(DerivationTest, AnOldValueWithAStarDoesNotPassItsChangeOn) {
  int n = field("N", "INTEGER", "1");
  int t = field("T", "TEXT", "***", "Jointext(\"x\", N)");
  int u = field("U", "TEXT", "", "Jointext(T, \"!\")");
  Derivation& dv = open();
  // T goes from "***" to "x1", but because its old value holds a star it does not count as
  // changed, and U is not derived.
  dv.deriveFields({n});
  EXPECT_EQ(text(t), "x1");
  EXPECT_EQ(text(u), "");
  dv.deriveFields({n});  // now the old value has no star
  b.setValue(n, "2");
  // Now T goes from "x1" to "x2", an ordinary change, and U follows.
  dv.deriveFields({n});
  EXPECT_EQ(text(u), "x2!");
}

TEST_F(DerivationTest, CurrentFieldsAreRecomputedWhenARecordIsRead) {
  int stamp = field("Stamp", "TIME", "", "System Time");
  field("Other", "INTEGER", "", "Stamp*0+1");
  Derivation& dv = open({stamp});
  dv.loadTimeFields = {stamp};
  dv.deriveFields(dv.loadTimeFields);
  // The bench's clock stands at 15:45:30, which is 56730 seconds.
  EXPECT_EQ(number(stamp), 15 * 3600 + 45 * 60 + 30);
  EXPECT_EQ(number(2), 1);
}

TEST_F(DerivationTest, DeriveAllRecomputesEveryFormulaOnce) {
  int a = field("A", "INTEGER", "", "2");
  int c = field("C", "INTEGER", "", "3");
  Derivation& dv = open();
  dv.deriveAll = true;
  // Both formulas are constants that read no field, so no changed field could set them off. The
  // flag does it with an empty list, and is cleared afterwards so that it serves one derivation.
  dv.deriveFields({});
  EXPECT_EQ(number(a), 2);
  EXPECT_EQ(number(c), 3);
  EXPECT_FALSE(dv.deriveAll);
}

TEST_F(DerivationTest, ClearFieldsEmptiesTheOtherFieldsOncePerUserAction) {
  int key = field("Key", "TEXT", "k");
  int other = field("Other", "INTEGER", "5");
  int reset = field("Reset", "TEXT", "", "If(Key=\"go\", \"done\"[CLEARFIELDS])");
  Derivation& dv = open();
  int keptByHook = 0;
  dv.hooks.fieldsCleared = [&](int kept) { keptByHook = kept; };
  // A lookup is put in beforehand to show that clearing the fields drops it too.
  b.engine().lookups = {{"x"}};
  b.setValue(key, "go");
  dv.deriveFields({key});
  EXPECT_EQ(text(reset), "done");
  // Even the field whose change started the derivation is emptied; only the field whose formula
  // gave the command keeps its value.
  EXPECT_EQ(b.values[key - 1], std::string(20, ' '));
  EXPECT_EQ(b.values[other - 1], std::string(8, ' '));
  EXPECT_TRUE(b.engine().lookups.empty());
  EXPECT_EQ(keptByHook, reset);
  // Within the same action the command does not clear again.
  b.setValue(key, "go");
  dv.deriveFields({key});
  EXPECT_EQ(text(key), "go");
  // This allows the command to clear once more, and Key is emptied again.
  dv.beginUserAction();
  dv.deriveFields({key});
  EXPECT_EQ(text(key), "");
}

TEST_F(DerivationTest, DelayEndsThePassAndWaits) {
  int key = field("Key", "INTEGER", "1");
  field("Wait", "INTEGER", "", "Key[DELAY 300]");
  Derivation& dv = open();
  int64_t before = b.system.console().milliseconds();
  DerivationResult result = dv.deriveFields({key});
  // The wait takes place inside deriveFields. The result then reports a delay of 0, so the caller
  // does not wait a second time.
  EXPECT_GE(b.system.console().milliseconds() - before, 300);
  EXPECT_EQ(result.control.delay, 0);
  EXPECT_GE(redraws, 1);
}

TEST_F(DerivationTest, AFailedFormulaOfTheEditedFieldSendsTheScreenBack) {
  int x = field("X", "FIXED POINT", "1", "X*1E300*1E300");
  Derivation& dv = open();
  // The error is reported as FieldError when the failing formula belongs to the field being
  // edited; its value becomes zero.
  dv.editedField = x;
  DerivationResult result = dv.deriveFields({x});
  EXPECT_EQ(result.end, DerivationEnd::FieldError);
  EXPECT_EQ(number(x), 0);
  EXPECT_TRUE(result.failed);
}

// The screen acts on what the formulas of one derivation said, a later command replacing
// what an earlier one set: here the message and the cursor of the first are taken back.
TEST_F(DerivationTest, ControlCommandsAreGatheredInFormulaOrder) {
  int key = field("Key", "INTEGER", "1");
  field("Warn", "INTEGER", "", "Key[Too much CURSOR key]");
  field("Sound", "INTEGER", "", "Key[BEEP]");
  field("Move", "INTEGER", "", "Key[CURSOR nowhere]");
  field("Mark", "INTEGER", "", "Key[DISABLE \"Save\"]");
  Derivation& dv = open();
  DerivationResult result = dv.deriveFields({key});
  EXPECT_EQ(result.end, DerivationEnd::Settled);
  EXPECT_FALSE(result.failed);
  EXPECT_TRUE(result.control.beep);
  EXPECT_EQ(result.control.message, "");
  // No field is called "nowhere", so the last CURSOR command sets the cursor back to 0. The beep
  // and the disabled text come from other formulas and stay.
  EXPECT_EQ(result.control.cursorField, 0);
  EXPECT_EQ(result.control.disableText, "SAVE");
  EXPECT_FALSE(result.control.run);

  ControlOutcome screen;  // what a screen keeps between derivations
  screen.takeOver(result.control);
  // This outcome sets nothing but run, so whatever else the screen holds must come from the first
  // one.
  screen.takeOver(ControlOutcome{.run = true});
  EXPECT_TRUE(screen.beep) << "a later outcome without BEEP leaves the beep";
  EXPECT_EQ(screen.disableText, "SAVE");
  EXPECT_TRUE(screen.run);
}

}  // namespace
}  // namespace kl
