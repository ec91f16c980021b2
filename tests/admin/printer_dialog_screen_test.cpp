/*
 * Drives the printer dialog with scripted keys and compares the terminal file KL.C1 before and
 * after. The questions come in a fixed order: printer, port, bottom margin, printer option and, if
 * there is room for a choice, top margin. Answers are saved in three writes along the way, not in
 * one at the end, so the crash test stops the run at successive writes and checks that related
 * fields still agree.
 */
#include "main/admin/printer_dialog.h"

#include <gtest/gtest.h>

#include "main/console/message_file.h"
#include "main/shell/configuration.h"
#include "platform/bytes.h"
#include "tests/support/headless_system.h"

namespace kl {
namespace {

struct PrinterDialog : testing::HeadlessSystem {
  // The Faults layer is what lets the crash test stop the dialog at a chosen write through
  // faults.crashAfter.
  PrinterDialog() : HeadlessSystem(testing::FileLayer::Faults) {
    copyShippedFiles({"KL.MSG", "KL.PRS", "KL.C0"});
    dir.write("KL.C1", dir.read("KL.C0"));
    state.settings.screenSaver = false;
    terminal.setPatience(1000);
  }
  // Reads the file anew at each call, so the checks see what was stored and not a value held in
  // memory.
  int integerAt(int offset) { return getInteger(dir.read("KL.C1"), static_cast<size_t>(offset)); }
};

TEST(PrinterDialog, TheLastPrinterItemLeavesEverythingAsItWas) {
  PrinterDialog s;
  std::string before = s.dir.read("KL.C1");
  s.terminal.type("11{Enter}");
  printerDialog(s.state);
  EXPECT_EQ(s.dir.read("KL.C1"), before);
  EXPECT_EQ(s.text(15, 51, 74), "11  Keep current printer");
  EXPECT_EQ(s.text(5, 51, 74), "1   Plain Text Printer  ");
}

struct MarginCase {
  const char* name;
  const char* keys;  // after the printer type and the port
  int bottom, option, top;
};
void PrintTo(const MarginCase& c, std::ostream* os) { *os << c.name; }

class PrinterMargins : public ::testing::TestWithParam<MarginCase> {};

// The script ends where the dialog does: a top-margin question that was not expected
// would wait for a key the script does not hold.
TEST_P(PrinterMargins, AreStoredWithThePrinterAndItsPort) {
  const MarginCase& c = GetParam();
  PrinterDialog s;
  std::string common = s.dir.read("KL.C0");
  // The common prefix picks printer 2 and leaves the port question with {Esc}; c.keys answers the
  // rest.
  s.terminal.type(std::string("2{Enter}{Esc}") + c.keys);
  printerDialog(s.state);
  EXPECT_EQ(s.integerAt(kPrinterTypeOffset), 2);
  EXPECT_EQ(s.dir.read("KL.C1").substr(kPrinterNameOffset, 20), "Epson FX 9-pin      ");
  EXPECT_EQ(s.integerAt(kPrinterPortOffset), 1) << "Esc on the ports counts as LPT1";
  EXPECT_EQ(s.integerAt(kBottomMarginOffset), c.bottom);
  EXPECT_EQ(s.integerAt(kPrinterOptionOffset), c.option);
  EXPECT_EQ(s.integerAt(kTopMarginOffset), c.top);
  // The choice belongs to one terminal, so the common file must stay byte for byte the same.
  EXPECT_EQ(s.dir.read("KL.C0"), common);
}

// The stored top margin is what is added to the bottom margin, one less than the item number: with
// bottom 1, item 6 reads 6/6 inch and stores 5. With bottom 3, item 2 reads 4/6 inch and stores 1.
// Bottom 6 leaves nothing to add, so the question is skipped and 0 stored.
INSTANTIATE_TEST_SUITE_P(
    Choices, PrinterMargins,
    ::testing::Values(MarginCase{"BottomSixAsksNoTopMargin", "6{Enter}2{Enter}", 6, 2, 0},
                      MarginCase{"EscOnTheBottomMarginCountsAsThree", "{Esc}1{Enter}2{Enter}", 3, 1, 1},
                      MarginCase{"BottomOneAndTheLastTopItem", "1{Enter}1{Enter}6{Enter}", 1, 1, 5},
                      MarginCase{"EscOnTheTopMarginCountsAsNone", "4{Enter}{Esc}{Esc}", 4, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrinterDialog, BottomMarginOneOffersSixTopMargins) {
  PrinterDialog s;
  s.terminal.type("1{Enter}2{Enter}1{Enter}1{Enter}");
  EXPECT_THROW(printerDialog(s.state), ScriptExhausted);
  EXPECT_EQ(s.text(11, 16, 62), " How much top margin is required in printouts? ");
  for (int i = 1; i <= 6; ++i)
    EXPECT_EQ(s.text(14 + i, 17, 28), std::to_string(i) + "   " + std::to_string(i) + "/6 inch");
  EXPECT_EQ(s.console().readCharAt(21, 16), 0xC8) << "six items, then the frame";
}

TEST(PrinterDialog, MarginItemsTakeTheTextsOfTheirSixths) {
  PrinterDialog s;
  auto texts = readMessageBlock(s.files, "KL.MSG", kPrinterDialogBlock);
  EXPECT_EQ(bottomMarginItems(texts).front(), "1   1/6 inch");
  EXPECT_EQ(bottomMarginItems(texts).back(), "6   6/6 inch");
  // The list starts at the bottom margin and ends at 6/6 inch, so a bottom margin of 4 gives 6 - 4
  // + 1 = 3 items.
  std::vector<std::string> top = topMarginItems(texts, 4);
  EXPECT_EQ(top, (std::vector<std::string>{"1   4/6 inch", "2   5/6 inch", "3   6/6 inch"}));
}

// Each step is one write: a crash before or after it leaves the fields that belong
// together all old or all new.
TEST(PrinterDialog, ACrashLeavesNoStepHalfWritten) {
  // crashAt is the number of writes let through. Runs 0, 1 and 2 are cut off, and run 3 reaches
  // the end and leaves the loop.
  for (int64_t crashAt = 0;; ++crashAt) {
    PrinterDialog s;
    std::string old = s.dir.read("KL.C1");
    s.faults.crashAfter(crashAt);
    // Printer 3, port 2, bottom margin 2, option 2 and top item 3, which is stored as 2.
    s.terminal.type("3{Enter}2{Enter}2{Enter}2{Enter}3{Enter}");
    bool crashed = false;
    try {
      printerDialog(s.state);
    } catch (const testing::SimulatedCrash&) {
      crashed = true;
    }
    std::string now = s.dir.read("KL.C1");
    // Tells whether a field still has its old bytes. The comparisons below need answers that
    // differ from the shipped values, because a field rewritten with its old value would count as
    // not written.
    auto same = [&](int offset, int width) { return now.substr(offset, width) == old.substr(offset, width); };
    SCOPED_TRACE(crashAt);
    EXPECT_EQ(same(kPrinterTypeOffset, 2), same(kPrinterNameOffset, 20));
    EXPECT_EQ(same(kBottomMarginOffset, 2), same(kPrinterOptionOffset, 2));
    EXPECT_EQ(same(kBottomMarginOffset, 2), same(kTopMarginOffset, 2));
    if (!crashed) {
      EXPECT_EQ(crashAt, 3) << "three writes: the printer, its port, the margins";
      EXPECT_EQ(getInteger(now, kTopMarginOffset), 2);
      break;
    }
    // Ends the loop if the dialog never gets through without a crash.
    ASSERT_LT(crashAt, 10);
  }
}

}  // namespace
}  // namespace kl
