/*
 * Runs the paper dialog against scripted keys and checks what it leaves in the terminal file KL.C1
 * and on the screen. A test types its whole script first and then calls run(), which reads the
 * keys one after another. Where the dialog still waits when the script is used up, ScriptExhausted
 * is thrown, and the tests use that to look at the screen in the middle of a question.
 */
#include "main/admin/paper_dialog.h"

#include <gtest/gtest.h>

#include "main/entry/settings_editors.h"
#include "main/shell/configuration.h"
#include "platform/bytes.h"
#include "tests/support/headless_system.h"

namespace kl {
namespace {

struct PaperDialog : testing::HeadlessSystem {
  PaperDialog() {
    copyShippedFiles({"KL.MSG", "KL.C0"});
    // KL.C1 begins as a copy of KL.C0, so the dialog finds a complete terminal file to change.
    dir.write("KL.C1", dir.read("KL.C0"));
    state.settings.screenSaver = false;
    terminal.setPatience(1000);
  }
  void run() { paperDialog(state, settingsNumberEditors()); }
  std::string terminalFile() { return dir.read("KL.C1"); }
};

struct PaperCase {
  const char* name;
  const char* keys;
  int length;
  double width;
  const char* paperName;
  int feed;
};
void PrintTo(const PaperCase& c, std::ostream* os) { *os << c.name; }

class PaperSizes : public ::testing::TestWithParam<PaperCase> {};

TEST_P(PaperSizes, AreStoredWithTheirNameAndFeed) {
  const PaperCase& c = GetParam();
  PaperDialog s;
  s.terminal.type(c.keys);
  s.run();
  std::string file = s.terminalFile();
  EXPECT_EQ(getInteger(file, kPageLengthOffset), c.length);
  EXPECT_DOUBLE_EQ(getDouble(file, kPaperWidthOffset), c.width);
  // The name fills a field of 21 bytes, so the padding is compared too: remains of a longer name
  // would fail here.
  EXPECT_EQ(file.substr(kPaperNameOffset, 21), padText(c.paperName, 21));
  EXPECT_EQ(getInteger(file, kPaperFeedOffset), c.feed);
}

// Sizes are typed without a decimal point: 1100 becomes a width of 11.00. In the last case {Up}
// goes back from the width to the length, 99 replaces it, and {Enter} then accepts the offered
// 8.27.
INSTANTIATE_TEST_SUITE_P(
    Items, PaperSizes,
    ::testing::Values(PaperCase{"USLetter", "4{Enter}2{Enter}", 66, 8.5, "US Letter Portrait", 2},
                      PaperCase{"EscOnTheFeedKeepsIt", "8{Enter}{Esc}", 70, 16.6, "A3 Landscape", 1},
                      PaperCase{"OwnSize", "11{Enter}84{Enter}1100{Enter}1{Enter}", 84, 11.0, "Other", 1},
                      PaperCase{"BackFromTheWidth", "11{Enter}{Enter}{Up}99{Enter}{Enter}1{Enter}", 99, 8.27, "Other",
                                1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PaperDialog, ALengthBelowSixLinesIsRefusedAndSixtySixOffered) {
  PaperDialog s;
  s.terminal.type("11{Enter}5{Enter}");
  EXPECT_THROW(s.run(), ScriptExhausted);
  EXPECT_EQ(s.terminal.beeps().size(), 1u);
  EXPECT_EQ(s.text(20, 60, 62), " 66");
  EXPECT_EQ(s.text(20, 12, 44), "Enter Length in sixths of an inch") << "the length is asked again";
  EXPECT_EQ(s.text(20, 65, 69), " 8.27") << "the width in force, with two decimals";

  PaperDialog accepted;
  // After the refused 5, one {Enter} takes the offered 66 and the next the width; {Esc} on the
  // feed still stores the size.
  accepted.terminal.type("11{Enter}5{Enter}{Enter}{Enter}{Esc}");
  accepted.run();
  EXPECT_EQ(getInteger(accepted.terminalFile(), kPageLengthOffset), 66);
}

TEST(PaperDialog, TheListOpensOnThePaperInForce) {
  PaperDialog s;
  writeConfig(s.state, config::paperName, "US Legal Portrait");
  EXPECT_THROW(s.run(), ScriptExhausted);
  EXPECT_EQ(s.text(9, 50, 74), "5   US Legal Portrait    ");
  EXPECT_EQ(s.console().readAttributeAt(9, 50), s.state.colours.highlightBar);
}

TEST(PaperDialog, EscBeforeASizeWritesNothing) {
  // The three scripts leave at the list, at the length and at the width. A length already accepted
  // must not reach the file on its own.
  for (const char* keys : {"{Esc}", "11{Enter}{Esc}", "11{Enter}{Enter}{Esc}"}) {
    PaperDialog s;
    std::string before = s.terminalFile();
    s.terminal.type(keys);
    s.run();
    EXPECT_EQ(s.terminalFile(), before) << keys;
  }
}

}  // namespace
}  // namespace kl
