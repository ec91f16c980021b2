/*
 * Types scripts into the VAT rates dialog and checks the rates in three places: in the settings in
 * memory, in the common file KL.C0 and in the results of formulas. The fixture takes its system
 * from the formula bench, so the dialog and the formulas work on the same state. F2 is the one way
 * to keep the edits; Esc drops them, and a missing file makes F2 fail without changing the rates
 * in memory.
 */
#include "main/admin/vat_rates_dialog.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "main/entry/settings_editors.h"
#include "main/shell/configuration.h"
#include "platform/bytes.h"
#include "tests/formula/formula_bench.h"

namespace kl {
namespace {

// The shipped rates are 17.5, 5, 0, 8 and 15.
struct VatRates {
  VatRates() {
    sys().copyShippedFiles({"KL.MSG", "KL.C0"});
    sys().state.settings.screenSaver = false;
    // Sets the rates in memory directly, so the tests need not load the settings file first.
    sys().state.settings.vatRates = {17.5, 5, 0, 8, 15};
    sys().terminal.setPatience(1000);
  }
  testing::HeadlessSystem& sys() { return bench.system; }
  void run(const std::string& keys) {
    sys().terminal.type(keys);
    vatRatesDialog(sys().state, settingsNumberEditors());
  }
  std::array<double, 5> stored() {
    std::string common = sys().dir.read("KL.C0");
    std::array<double, 5> rates;
    // The rates lie one after another as doubles of eight bytes.
    for (size_t k = 0; k < 5; ++k) rates[k] = getDouble(common, kVatRatesOffset + 8 * k);
    return rates;
  }
  testing::FormulaBench bench;
};

TEST(VatRatesDialog, ShowsTheRatesInABox) {
  VatRates v;
  // With an empty script the dialog paints itself and throws at the first key it waits for,
  // leaving the box to be read.
  v.sys().terminal.type("");
  EXPECT_THROW(vatRatesDialog(v.sys().state, settingsNumberEditors()), ScriptExhausted);
  // The rates stand on every second row, so rate 1 is on row 7 and rate 5 on row 7 + 2 * 4 = 15.
  EXPECT_EQ(v.sys().text(7, 27, 52), "VAT Rate 1 ......... 17.50");
  EXPECT_EQ(v.sys().text(15, 27, 52), "VAT Rate 5 ......... 15.00");
  EXPECT_EQ(v.sys().text(18, 22, 52), "Enter=Next  F2=Save  Esc=Cancel");
  EXPECT_EQ(v.sys().console().readCharAt(5, 15), 0xC9) << "the box from row 5, column 15";
  EXPECT_EQ(v.sys().console().readCharAt(20, 65), 0xBC);
}

struct RateCase {
  const char* name;
  const char* keys;
  std::array<double, 5> rates;
};
void PrintTo(const RateCase& c, std::ostream* os) { *os << c.name; }

class VatRateEdits : public ::testing::TestWithParam<RateCase> {};

// F2 stores the five rates in memory and in KL.C0 together.
TEST_P(VatRateEdits, AreStoredWithF2) {
  const RateCase& c = GetParam();
  VatRates v;
  v.run(c.keys);
  EXPECT_EQ(v.sys().state.settings.vatRates, c.rates);
  EXPECT_EQ(v.stored(), c.rates);
}

// Digits are typed without a decimal point and the last two are decimals: 2000 is 20.00, 750 is
// 7.50 and 1 is 0.01. Up and Down wrap round at the ends of the list.
INSTANTIATE_TEST_SUITE_P(
    Keys, VatRateEdits,
    ::testing::Values(RateCase{"FirstRate", "2000{F2}", {20, 5, 0, 8, 15}},
                      RateCase{"EnterAndDownMoveOn", "{Enter}750{Down}1{F2}", {17.5, 7.5, 0.01, 8, 15}},
                      RateCase{"UpFromTheFirstGoesToTheLast", "{Up}2000{F2}", {17.5, 5, 0, 8, 20}},
                      RateCase{"DownFromTheLastGoesToTheFirst", "{Up}{Down}1{F2}", {0.01, 5, 0, 8, 15}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VatRatesDialog, EscAfterEditingKeepsTheOldRates) {
  VatRates v;
  std::string common = v.sys().dir.read("KL.C0");
  // The first edit was already finished with {Enter} when {Esc} came, and it must be dropped as
  // well.
  v.run("2500{Enter}99{Esc}");
  EXPECT_EQ(v.sys().state.settings.vatRates, (std::array<double, 5>{17.5, 5, 0, 8, 15}));
  EXPECT_EQ(v.sys().dir.read("KL.C0"), common);
}

TEST(VatRatesDialog, ANewRateIsInForceInFormulasAtOnce) {
  VatRates v;
  // Evaluating once before the change would reveal a rate that formulas kept from an earlier call.
  EXPECT_EQ(v.bench.eval("VATon(100)"), " 17.5");
  v.run("2000{F2}");
  EXPECT_EQ(v.bench.eval("VATon(100)"), " 20");
  // The second argument picks the rate: rate 2 is still 5, so 100 becomes 105.
  EXPECT_EQ(v.bench.eval("PlusVAT(100, 2)"), " 105");
}

// Without the common file the rates cannot be kept: a box says so, and formulas go on
// with the old rates.
TEST(VatRatesDialog, AMissingCommonFileKeepsTheOldRates) {
  VatRates shown;
  std::remove(shown.sys().dir.file("KL.C0").c_str());
  // The script stops at the message, so the box is still on the screen when the row is read. The
  // second run goes on past it.
  shown.sys().terminal.type("2000{F2}");
  EXPECT_THROW(vatRatesDialog(shown.sys().state, settingsNumberEditors()), ScriptExhausted);
  EXPECT_NE(shown.sys().row(11).find("The settings file KL.C0 is missing - nothing changed"), std::string::npos)
      << shown.sys().dump();

  VatRates v;
  std::remove(v.sys().dir.file("KL.C0").c_str());
  // The space answers the message box, which lets the dialog return and the rates be checked
  // afterwards.
  v.run("2000{F2}{wait 300} ");
  EXPECT_EQ(v.bench.eval("VATon(100)"), " 17.5");
  EXPECT_FALSE(v.sys().dir.exists("KL.C0")) << "nothing is created";
}

}  // namespace
}  // namespace kl
