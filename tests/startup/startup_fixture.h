#pragma once
// A system directory that passes the start-up checks: the program file, a message file
// with the start-up blocks, the printer, relationship and common configuration files,
// and the menus a test gives.
#include <string>
#include <vector>

#include "tests/support/headless_system.h"
#include "tests/support/menu_fixtures.h"

namespace kl::testing {

inline constexpr const char* kPromptText = "Please enter your password";
inline constexpr const char* kFarewellText = "Goodbye - see you again soon";

// The display-type block and the fourteen start-up lines at their offsets.
std::string messageFileFixture();
// A common configuration file: scheme 2, border 1, "UK", the remembered text blank.
std::string commonConfigFixture();
// Writes every file the checks look for into the directory.
void writeSystemFiles(const TempDirectory& dir);

// A KL.CMD as the launcher writes it.
std::string commandFile(const std::string& password);

struct StartupSystem : HeadlessSystem {
  // Writes the system files and the menus; KLP and KL_TERMINAL are unset for the test.
  explicit StartupSystem(const std::vector<MenuSpec>& menus);
};

// Two users and a menu for each.
std::vector<MenuSpec> twoUserMenus();

}  // namespace kl::testing
