/*
 * Loads a form definition whose single field takes its choices from a file, and checks which words
 * the loader takes from the message file. The fixture writes KL.MSG and SHIRT.DEF but no
 * SIZES.CHO, so each test decides whether the choice list exists. With the list, loading succeeds
 * without a beep; without it, a box waits for a key and the load then yields no form.
 */
#include <gtest/gtest.h>

#include "main/console/message_file.h"
#include "main/storage/form_definition.h"
#include "main/storage/storage_messages.h"
#include "tests/storage/storage_fixtures.h"
#include "tests/support/headless_system.h"

namespace kl {
namespace {

using testing::DefinitionSpec;

class FormLoadScreenTest : public ::testing::Test {
 protected:
  FormLoadScreenTest() {
    // The line constants count from 1 and the vector from 0, hence the - 1 on each of them.
    std::vector<std::string> entryTexts(kEntryScreenLines, "");
    entryTexts[kFormulaMandatoryLine - 1] = "Frm";
    entryTexts[kChoiceListMissingLine - 1] = "No choice list for ";
    entryTexts[kChoiceListMissingEndLine - 1] = " - press a key";
    sys.dir.write("KL.MSG", testing::messageFileBytes({{kEntryScreenBlock, entryTexts}}));
    DefinitionSpec spec;
    spec.fields = {{.name = "Size", .type = "CHOICE", .mandatory = "Frm", .choiceFile = "SIZES.CHO"}};
    sys.dir.write("SHIRT.DEF", spec.bytes());
  }

  testing::HeadlessSystem sys;
};

TEST_F(FormLoadScreenTest, TheMessageFileNamesTheMandatoryByFormulaValue) {
  sys.dir.write("SIZES.CHO", testing::choiceListBytes({"S", "M", "L"}, "Sizes"));
  auto form = FormDefinition::load(sys.state, "", "SHIRT");
  ASSERT_TRUE(form);
  EXPECT_EQ(form->fields[1].mandatorySetting, kMandatoryByFormula);
  EXPECT_TRUE(sys.terminal.beeps().empty());
}

TEST_F(FormLoadScreenTest, AMissingChoiceListIsReportedInABoxUntilAKey) {
  // Without a key the loader is still waiting: the box is on the screen.
  EXPECT_THROW(FormDefinition::load(sys.state, "", "SHIRT"), ScriptExhausted);
  EXPECT_NE(sys.row(11).find("No choice list for SIZE - press a key"), std::string::npos) << sys.dump();
  EXPECT_EQ(sys.terminal.beeps().size(), 1u);

  // The exception cut the first load short, so the run with a key starts on a new system with the
  // same two files.
  testing::HeadlessSystem fresh;
  fresh.dir.write("KL.MSG", sys.dir.read("KL.MSG"));
  fresh.dir.write("SHIRT.DEF", sys.dir.read("SHIRT.DEF"));
  fresh.console().writeAt(11, 1, std::string(80, 'x'), 7);
  fresh.terminal.type("{Enter}");
  EXPECT_FALSE(FormDefinition::load(fresh.state, "", "SHIRT"));
  EXPECT_EQ(fresh.text(11, 1, 80), std::string(80, 'x'));  // the screen is put back
  EXPECT_TRUE(fresh.terminal.scriptDone());
}

}  // namespace
}  // namespace kl
