/*
 * Loads a form through loadForm from files written into a headless data directory and checks what
 * the user sees when a part is missing or damaged. The fixture writes the message file and
 * SHIRT.DEF but no SIZES.CHO, so a test that wants to get past the choice list adds it. Failing
 * loads go through rowsShownByAFailedLoad, which types the key beforehand because the loader waits
 * for one.
 */
#include "main/shell/form_load_screen.h"

#include <gtest/gtest.h>

#include "main/console/message_file.h"
#include "main/storage/storage_messages.h"
#include "tests/storage/storage_fixtures.h"
#include "tests/support/headless_system.h"

namespace kl {
namespace {

using testing::DefinitionSpec;

class FormLoadScreenTest : public ::testing::Test {
 protected:
  FormLoadScreenTest() {
    std::vector<std::string> entryTexts(kEntryScreenLines, "");
    // Message lines count from 1, the vector from 0. Frm is also the mandatory setting of the
    // field below, so the loader can match the two.
    entryTexts[kFormulaMandatoryLine - 1] = "Frm";
    entryTexts[kChoiceListMissingLine - 1] = "No choice list for ";
    entryTexts[kChoiceListMissingEndLine - 1] = " - press a key";
    sys.dir.write("KL.MSG", testing::messageFileBytes({{kEntryScreenBlock, entryTexts}}));
    DefinitionSpec spec;
    spec.fields = {{.name = "Size", .type = "CHOICE", .mandatory = "Frm", .choiceFile = "SIZES.CHO"}};
    sys.dir.write("SHIRT.DEF", spec.bytes());
  }

  // Loads SHIRT, which the user has to dismiss with one key; the rows (from 11 on) that
  // the screen showed while the loader waited.
  std::string rowsShownByAFailedLoad(int rows) {
    sys.terminal.type("{wait 500}{Enter}");
    EXPECT_FALSE(loadForm(sys.state, "", "SHIRT"));
    EXPECT_EQ(sys.terminal.beeps().size(), 1u);
    EXPECT_TRUE(sys.terminal.scriptDone());
    const ScreenImage& shown = sys.terminal.presented();
    // Row 11 starts after ten rows of 80 characters, at offset 800.
    return std::string(reinterpret_cast<const char*>(shown.chars.data()) + 10 * 80, size_t(rows) * 80);
  }

  testing::HeadlessSystem sys;
};

TEST_F(FormLoadScreenTest, TheMessageFileNamesTheMandatoryByFormulaValue) {
  sys.dir.write("SIZES.CHO", testing::choiceListBytes({"S", "M", "L"}, "Sizes"));
  auto form = loadForm(sys.state, "", "SHIRT");
  ASSERT_TRUE(form);
  // Size is the one field of the spec and is found at index 1.
  EXPECT_EQ(form->fields[1].mandatorySetting, kMandatoryByFormula);
  EXPECT_TRUE(sys.terminal.beeps().empty());
}

TEST_F(FormLoadScreenTest, AMissingChoiceListIsReportedInABoxUntilAKey) {
  sys.console().writeAt(11, 1, std::string(80, 'x'), 7);
  std::string row11 = rowsShownByAFailedLoad(1);
  EXPECT_NE(row11.find("No choice list for SIZE - press a key"), std::string::npos) << row11;
  EXPECT_EQ(sys.text(11, 1, 80), std::string(80, 'x'));  // and the screen is put back
}

TEST_F(FormLoadScreenTest, ADamagedDefinitionIsNamedWithTheWayOut) {
  sys.dir.write("SIZES.CHO", testing::choiceListBytes({"S", "M", "L"}, "Sizes"));
  std::string whole = sys.dir.read("SHIRT.DEF");
  // Cutting 20 bytes off the end damages the definition; the choice list is in place, so it cannot
  // be the cause.
  sys.dir.write("SHIRT.DEF", whole.substr(0, whole.size() - 20));
  std::string rows = rowsShownByAFailedLoad(2);
  EXPECT_NE(rows.find("The form definition SHIRT.DEF is damaged."), std::string::npos) << rows;
  EXPECT_NE(rows.find("Build it again with kldesign, or restore it."), std::string::npos) << rows;
}

}  // namespace
}  // namespace kl
