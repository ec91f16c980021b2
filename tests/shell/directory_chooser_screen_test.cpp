/*
 * Drives the list from which a user picks a form or procedure, using directory files written in
 * SetUp and scripted keys. The result is the entry's position counted from 1, or nothing. The
 * position is remembered for each file in sys.state.directoryPositions, so the calls within one
 * test depend on the ones before.
 */
#include "main/shell/directory_chooser.h"

#include <gtest/gtest.h>

#include "main/storage/directory_files.h"
#include "tests/support/headless_system.h"

namespace kl {
namespace {

class DirectoryChooser : public ::testing::Test {
 protected:
  testing::HeadlessSystem sys;
  void SetUp() override {
    sys.dir.write("BASE.DIR", FormDirectoryEntry{"apple", "", "APPLE"}.toBytes() +
                                  FormDirectoryEntry{"Mango", "", "MANGO"}.toBytes() +
                                  FormDirectoryEntry{"Zebra", "", "ZEBRA"}.toBytes());
    sys.dir.write("PROC.DIR", ProcedureDirectoryEntry{"Monthly", "MONTHLY"}.toBytes() +
                                  ProcedureDirectoryEntry{"Weekly", "WEEKLY"}.toBytes());
  }
  std::optional<int> choose(std::string_view file, const std::string& keys) {
    // The keys are queued first because the chooser does not return until it has read them.
    sys.terminal.type(keys);
    return chooseDirectoryEntry(sys.state, file);
  }
};

TEST_F(DirectoryChooser, ListsNumberedTitlesAndGivesTheScreenBack) {
  sys.console().writeAt(25, 1, "help line", 7);
  EXPECT_EQ(choose("BASE.DIR", "{Down}{Enter}"), 2);
  for (int r = 3; r <= 24; ++r) EXPECT_EQ(sys.row(r), std::string(80, ' ')) << r;
  EXPECT_EQ(sys.text(25, 1, 9), "help line");

  sys.terminal.setPatience(100);
  // No Enter or Esc follows, so the script runs out and the exception leaves the list on screen
  // for inspection. The list opened on entry 2, chosen above, and Up moved the bar to entry 1 in
  // row 5.
  EXPECT_THROW(choose("BASE.DIR", "{Up}"), ScriptExhausted);
  EXPECT_EQ(sys.text(5, 51, 74), "1   apple               ");
  EXPECT_EQ(sys.text(6, 51, 74), "2   Mango               ");
  EXPECT_EQ(sys.text(7, 51, 74), "3   Zebra               ");
  EXPECT_EQ(sys.console().readAttributeAt(5, 51), sys.state.colours.highlightBar);
}

TEST_F(DirectoryChooser, StartsOnTheEntryChosenLastFromTheSameFile) {
  // The letter z moves to "Zebra", entry 3. The next call finds that place again although the file
  // name is in lower case.
  EXPECT_EQ(choose("BASE.DIR", "z{Enter}"), 3);
  EXPECT_EQ(choose("base.dir", "{Enter}"), 3);
  EXPECT_EQ(choose("PROC.DIR", "{Enter}"), 1);
  EXPECT_EQ(choose("BASE.DIR", "{Esc}"), std::nullopt);
  EXPECT_EQ(choose("BASE.DIR", "{Up}{Enter}"), 2);  // Esc kept the place
  sys.state.directoryPositions["PROC.DIR"] = 2;     // as an insert leaves it
  EXPECT_EQ(choose("PROC.DIR", "{Enter}"), 2);
}

TEST_F(DirectoryChooser, EmptyOrOtherFilesChooseNothing) {
  sys.dir.write("PROC.DIR", "");
  // Enter has nothing to choose in an empty list, so Esc is supplied to leave it.
  EXPECT_EQ(choose("PROC.DIR", "{Enter}{Esc}"), std::nullopt);
  EXPECT_EQ(chooseDirectoryEntry(sys.state, "CHOICES.DIR"), std::nullopt);
  EXPECT_TRUE(sys.terminal.scriptDone());
}

}  // namespace
}  // namespace kl
