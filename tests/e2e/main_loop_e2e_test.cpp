// The whole system in a real terminal: the launcher with a password, the top menu, a
// sub-menu, the farewell, and a terminal left as it was found.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

#include "tests/support/menu_fixtures.h"
#include "tests/support/shipped_files.h"
#include "tests/support/temp_directory.h"
#include "tests/support/tmux_session.h"

namespace kl {
namespace {

namespace fs = std::filesystem;
using testing::MenuSpec;

// A system directory: the built programs, the shipped files and a small menu tree.
void prepareDirectory(const testing::TempDirectory& dir) {
  fs::path bin = fs::absolute(testing::TmuxSession::binDirectory());
  for (const char* program : {"KL", "KL.OVL"}) fs::copy_file(bin / program, dir.file(program));
  for (const char* shipped : {"KL.MSG", "KL.C0", "KL.PRS"}) dir.write(shipped, testing::shippedFile(shipped));
  dir.write("KL.REL", "relationships");
  dir.write("KL.MEN", "menus");
  dir.write(
      "MENUS.DAT",
      testing::menuDefinitions({
          MenuSpec{
              "Main", "Main Menu", "BOSS", {{1, "Accounts", "User Menu", "Accounts"}, {3, "Leave", "Exit to DOS", ""}}},
          MenuSpec{"Accounts", "Accounts Menu", "", {{1, "Ledger", "Data Entry", "Ledger"}}},
      }));
}

// The words of `stty -a` that the shell left in the file, once it is there.
std::string terminalModes(const testing::TempDirectory& dir) {
  for (int i = 0; i < 100 && !dir.exists("STTY.TXT"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  std::string modes = " ";
  std::istringstream words(dir.read("STTY.TXT"));
  for (std::string word; words >> word;) modes += word + " ";
  return modes;
}

TEST(TheSystemInATerminal, StartsWithAPasswordWalksTheMenusAndSaysGoodbye) {
  testing::TempDirectory dir;
  prepareDirectory(dir);
  testing::TmuxSession term("./KL P=boss; stty -a > STTY.TXT", dir.path());
  ASSERT_TRUE(term.waitFor("Main Menu", 15000)) << term.capture();
  ASSERT_TRUE(term.waitFor("2   Leave")) << term.capture();
  EXPECT_NE(term.capture().find("Terminal 1"), std::string::npos);

  term.sendKeys("1", true);
  ASSERT_TRUE(term.waitFor("Accounts Menu")) << term.capture();
  EXPECT_TRUE(term.waitFor("1   Ledger")) << term.capture();
  term.sendKeys("Escape");
  ASSERT_TRUE(term.waitForGone("Accounts Menu")) << term.capture();

  term.sendKeys("Escape");
  ASSERT_TRUE(term.waitFor("Finished (y/n)")) << term.capture();
  term.sendKeys("y", true);
  ASSERT_TRUE(term.waitFor("Thank you for using Kelvane               Bye!")) << term.capture();
  std::string modes = terminalModes(dir);
  EXPECT_NE(modes.find(" icanon "), std::string::npos) << modes;
  EXPECT_NE(modes.find(" echo "), std::string::npos) << modes;
  std::istringstream screen(term.capture());
  std::string row1, row2;
  std::getline(screen, row1);
  std::getline(screen, row2);
  EXPECT_EQ(row1, "");
  EXPECT_EQ(row2.rfind("Thank you for using Kelvane               Bye!", 0), 0u);
  testing::TmuxSession::Cursor cursor = term.cursor();
  EXPECT_EQ(cursor.row, 3);
  EXPECT_EQ(cursor.column, 1);
  EXPECT_TRUE(cursor.visible);
  EXPECT_FALSE(dir.exists("MENUS1"));
}

}  // namespace
}  // namespace kl
