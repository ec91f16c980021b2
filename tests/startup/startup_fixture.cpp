/*
 * Builds the contents of the smallest system directory that start-up accepts and writes them to a
 * temporary directory. The byte offsets here must agree with those the program reads, and
 * StartupSystem combines it all with the menus a test passes in.
 */
#include "tests/startup/startup_fixture.h"

#include <cstdlib>

#include "main/console/message_file.h"
#include "platform/bytes.h"

namespace kl::testing {

std::string messageFileFixture() {
  std::string file(8971, ' ');
  // The 16 bytes are 4 + 5 + 1 characters and three line ends of 2, so the fourteen lines start at
  // 8971 + 16 = 8987.
  file += "MONO\r\nCOLOR\r\nX\r\n";  // exactly 16 bytes
  const char* lines[14] = {":KELVANE:", "KL.MSG", "'", " +-*/^=<>(),;", " +-*/^=<>(),;:", "", "", "", "", "",
                           kPromptText, "C",      "",  kFarewellText};
  for (const char* line : lines) file += std::string(line) + "\r\n";
  file.resize(kCommonItemsBlock + 100, ' ');  // a message file reaches its last block
  return file;
}

std::string commonConfigFixture() {
  std::string c(405, '\0');
  putBytes(c, 0, integerBytes(2));
  putBytes(c, 3, integerBytes(1));
  putBytes(c, 5, "UK");
  putBytes(c, 295, integerBytes(1));
  putBytes(c, 333, integerBytes(1));
  putBytes(c, 337, std::string(20, ' '));
  putBytes(c, 357, std::string(8, ' '));
  return c;
}

void writeSystemFiles(const TempDirectory& dir) {
  dir.write("KL.OVL", "program");
  dir.write("KL.MSG", messageFileFixture());
  dir.write("KL.PRS", std::string(10000, ' '));
  dir.write("KL.REL", "relationships");
  dir.write("KL.D01", "dictionary");
  dir.write("KL.C0", commonConfigFixture());
}

std::string commandFile(const std::string& password) {
  // A record of 30 bytes: 2 for the integer, 20 for the padded password and 8 blanks.
  return integerBytes(1) + padText(password, 20) + std::string(8, ' ');
}

StartupSystem::StartupSystem(const std::vector<MenuSpec>& menus) {
  ::unsetenv("KLP");
  ::unsetenv("KL_TERMINAL");
  writeSystemFiles(dir);
  dir.write("MENUS.DAT", menuDefinitions(menus));
}

std::vector<MenuSpec> twoUserMenus() {
  // The order matters to the tests: Accounts is login record 1 and Main is record 2.
  return {MenuSpec{"Accounts", "Accounts Menu", "ACC", {{1, "Leave", "Exit to DOS", ""}}},
          MenuSpec{"Main", "Main Menu", "boss", {{1, "Accounts", "User Menu", "Accounts"}}}};
}

}  // namespace kl::testing
